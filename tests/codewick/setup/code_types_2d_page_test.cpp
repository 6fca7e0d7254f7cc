// The 2D Code Types page: the plain boxes send their symbology at once, each normal and inverse
// pair sends its enable and then its inverse mode under one hold of the lock, the pairs show
// the record by their rule, a busy engine puts every box back, and the page follows the record
// after a profile load.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "tests/codewick/setup/parameter_sends.h"
#include "tests/codewick/setup/setup_rig.h"

namespace codewick::setup {
namespace {

using settings::Field;
using testing::Bytes;
using testing::ParameterSend;
using testing::ParameterSends;

// Every test that visits the Profiles page must choose this tab again before it reads the boxes.
constexpr int k2DTab = 6;

// Two boxes on the page stand for two stored bytes, but not one to one: the enable and the mode
// together decide what both boxes show.
struct Pair {
    const char* name;
    std::uint32_t normal;
    std::uint32_t inverse;
    Field enable;
    Field mode;
    std::uint16_t enableParameter;
    std::uint16_t modeParameter;
};
// The order matters: tests below pick pairs by index, with DataMatrix at 0, QR at 1 and Aztec at
// 2.
constexpr Pair kPairs[] = {
    {"DataMatrix", IDC_2D_DATA_MATRIX, IDC_2D_DATA_MATRIX_INVERSE, settings::dataMatrix,
     settings::dataMatrixInverse, 0xF024, 0xF14C},
    {"QR", IDC_2D_QR, IDC_2D_QR_INVERSE, settings::qrCode, settings::qrCodeInverse, 0xF025, 0xF14B},
    {"Aztec", IDC_2D_AZTEC, IDC_2D_AZTEC_INVERSE, settings::aztec, settings::aztecInverse, 0xF13E,
     0xF14D},
};

// gtest prints parameters through this operator. Without it a failure would list the bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const Pair& pair) {
    return out << pair.name;
}

class CodeTypes2DPageTest : public testing::SetupTest {
public:
    // Starts the program as well as choosing the tab, so starting values are stored before this
    // call.
    void openPage() {
        startWithSheet();
        chooseTab(k2DTab);
    }
    ParameterSends sendsSince(std::size_t first) { return testing::parameterSends(trace(), first); }
    // The pair's boxes as "normal inverse", each "1" or "0".
    std::string boxes(const Pair& pair) {
        // Normal on and inverse off reads "10", so one comparison covers both boxes and a failure
        // shows which of them is wrong.
        return std::to_string(op.check(pair.normal)) + std::to_string(op.check(pair.inverse));
    }
};

struct BoxCase {
    const char* name;
    std::uint32_t box;
    const char16_t* text;
    Field field;
    std::uint16_t parameter;
};

std::ostream& operator<<(std::ostream& out, const BoxCase& box) {
    return out << box.name;
}

class CodeTypes2DBoxTest : public CodeTypes2DPageTest,
                           public ::testing::WithParamInterface<BoxCase> {};

// The field starts at 0 and the box is clicked twice. The second click begins from the state the
// first one left.
TEST_P(CodeTypes2DBoxTest, EachClickSendsTheBoxStateAndKeepsIt) {
    const BoxCase c = GetParam();
    setSetting(c.field, 0);
    openPage();
    EXPECT_EQ(op.text(c.box), c.text);
    ASSERT_EQ(op.check(c.box), 0);

    // The values follow from the start at 0: on first, then off. Swapping them would fail at the
    // first click.
    for (const std::uint8_t value : {1, 0}) {
        SCOPED_TRACE(value);
        const std::size_t before = packets();
        click(c.box);
        // The whole list is compared, so one click must give exactly one parameter and nothing for
        // the neighbouring boxes.
        EXPECT_EQ(sendsSince(before), (ParameterSends{{c.parameter, value}}));
        EXPECT_EQ(engine().parameter(c.parameter), value);
        EXPECT_EQ(saved(c.field), value);
        EXPECT_EQ(op.check(c.box), value);
        EXPECT_EQ(status(), u"Settings Updated.");
    }
}

// These boxes each have one field and one parameter, so a click needs no rule beyond flipping the
// value. The row name also serves as the test name, so it must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    PlainBoxes, CodeTypes2DBoxTest,
    ::testing::Values(BoxCase{"Pdf417", IDC_2D_PDF417, u"PDF417", settings::pdf417, 0x0F},
                      BoxCase{"MicroPdf417", IDC_2D_MICRO_PDF417, u"MicroPDF417",
                              settings::microPdf417, 0xE3},
                      BoxCase{"Maxicode", IDC_2D_MAXICODE, u"Maxicode", settings::maxicode, 0xF026},
                      BoxCase{"MicroQr", IDC_2D_MICRO_QR, u"MicroQR", settings::microQr, 0xF13D}),
    [](const ::testing::TestParamInfo<BoxCase>& shown) { return shown.param.name; });

// With the enable at 0 both boxes are clear whatever the mode is. With any other enable shown
// here, mode 1 means inverse only, 2 means both, and 0 means normal only.
TEST_F(CodeTypes2DPageTest, PairsShowTheirEnableAndModeByOneRule) {
    struct Case {
        std::uint8_t enable;
        std::uint8_t mode;
        std::string shown;  // normal, inverse
    };
    // The last two cases lie outside the usual values: mode 7 shows like mode 0, and enable 3
    // counts as on, so 3 with mode 1 gives "01".
    const Case cases[] = {
        {0, 0, "00"}, {0, 1, "00"}, {0, 2, "00"}, {1, 0, "10"},
        {1, 1, "01"}, {1, 2, "11"}, {1, 7, "10"}, {3, 1, "01"},
    };
    openPage();
    EXPECT_EQ(op.text(IDC_2D_DATA_MATRIX), u"DataMatrix");
    EXPECT_EQ(op.text(IDC_2D_DATA_MATRIX_INVERSE), u"DataMatrix Inverse");
    EXPECT_EQ(op.text(IDC_2D_QR), u"QR Code");
    EXPECT_EQ(op.text(IDC_2D_QR_INVERSE), u"QR Inverse");
    EXPECT_EQ(op.text(IDC_2D_AZTEC), u"Aztec");
    EXPECT_EQ(op.text(IDC_2D_AZTEC_INVERSE), u"Aztec Inverse");
    // Each case through a profile load, which shows the pairs again by the same rule.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enable) + "/" + std::to_string(c.mode));
        // Each case starts again from the default file, so nothing of the case before it is
        // carried along. All three pairs get the same two bytes and must show the same result.
        Bytes profile = file(u"defaults.cfg");
        for (const Pair& pair : kPairs) {
            profile[pair.enable] = c.enable;
            profile[pair.mode] = c.mode;
        }
        writeFile(u"Profile1.cfg", profile);
        // Tab 7 is the Profiles page, where the first item of the list stands for Profile1.cfg.
        chooseTab(7);
        ASSERT_TRUE(op.choose(IDC_PROFILE_LIST, 0).ok());
        settle();
        click(IDC_PROFILE_LOAD);
        chooseTab(k2DTab);
        for (const Pair& pair : kPairs) {
            // The pair's name is added because the trace above gives only the enable and mode,
            // which are the same for all three pairs.
            EXPECT_EQ(boxes(pair), c.shown) << pair.name;
        }
    }
}

class CodeTypes2DPairTest : public CodeTypes2DPageTest,
                            public ::testing::WithParamInterface<Pair> {};

// Both parameters go out on each click, even if one of them keeps its value: ticking normal beside
// inverse sends enable 1 again and then mode 2.
TEST_P(CodeTypes2DPairTest, ClicksSendTheEnableThenTheModeOfThePair) {
    const Pair pair = GetParam();
    // Both bytes start at 0, so the first step begins with the two boxes clear.
    setSetting(pair.enable, 0);
    setSetting(pair.mode, 0);
    struct Step {
        const char* click;
        std::uint32_t box;
        std::string shown;
        std::uint8_t enable;
        std::uint8_t mode;
    };
    // The steps depend on their order, each starting where the last one ended: "00" becomes "01",
    // "11", "01" and "00" again. Clearing the last box sets the mode back to 0 together with the
    // enable.
    const Step steps[] = {
        {"inverse with normal clear", pair.inverse, "01", 1, 1},
        {"normal as well", pair.normal, "11", 1, 2},
        {"normal cleared", pair.normal, "01", 1, 1},
        {"inverse cleared", pair.inverse, "00", 0, 0},
    };
    openPage();
    ASSERT_EQ(boxes(pair), "00");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.click);
        const std::size_t before = packets();
        click(step.box);
        // The order within the list is part of the check: the enable must come before the mode.
        EXPECT_EQ(sendsSince(before), (ParameterSends{{pair.enableParameter, step.enable},
                                                      {pair.modeParameter, step.mode}}));
        EXPECT_EQ(boxes(pair), step.shown);
        EXPECT_EQ(saved(pair.enable), step.enable);
        EXPECT_EQ(saved(pair.mode), step.mode);
        EXPECT_EQ(engine().parameter(pair.enableParameter), step.enable);
        EXPECT_EQ(engine().parameter(pair.modeParameter), step.mode);
        EXPECT_EQ(status(), u"Settings Updated.");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPair, CodeTypes2DPairTest, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<Pair>& shown) {
                             return shown.param.name;
                         });

// Every box is read in each case, not only the clicked one, because a click on one box of a pair
// also works on values that decide its partner.
TEST_F(CodeTypes2DPageTest, ABusyEngineTakesEveryBoxBack) {
    struct Case {
        const char* name;
        std::uint32_t box;
    };
    const Case cases[] = {
        {"plain box", IDC_2D_PDF417},
        {"DataMatrix normal", IDC_2D_DATA_MATRIX},
        {"QR inverse", IDC_2D_QR_INVERSE},
        {"Aztec inverse", IDC_2D_AZTEC_INVERSE},
    };
    // Enable 1 with mode 2 ticks both Aztec boxes, so the Aztec case has to put back a box that
    // was being cleared.
    setSetting(settings::aztec, 1);
    setSetting(settings::aztecInverse, 2);
    openPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets the case before come to rest first, so that the file and the boxes are read in a
        // steady state.
        settle();
        const Bytes before = file(u"LastUser.cfg");
        // Seven digits, PDF417 first and then the three pairs in table order. The last two are
        // "11" for Aztec.
        std::string shown = std::to_string(op.check(IDC_2D_PDF417));
        for (const Pair& pair : kPairs) {
            shown += boxes(pair);
        }
        // The hold comes after the readings and before the packet mark, so everything counted from
        // here on belongs to the click.
        holdTheEngine();
        const std::size_t packetsBefore = packets();
        handheld().windows().beeps().clear();
        const auto result = op.click(c.box);
        ASSERT_TRUE(result.ok()) << result.error();
        // A short run gives the click time to meet the held lock and show its message.
        sim.runFor(testing::millis(100));
        EXPECT_EQ(status(), u"Barcode Module is busy.");
        std::string now = std::to_string(op.check(IDC_2D_PDF417));
        for (const Pair& pair : kPairs) {
            now += boxes(pair);
        }
        EXPECT_EQ(now, shown);
        EXPECT_EQ(handheld().windows().beeps().types(),
                  std::vector<std::uint32_t>{platform::kMbIconExclamation});
        EXPECT_EQ(packets(), packetsBefore);
        EXPECT_EQ(file(u"LastUser.cfg"), before);
    }
}

// The enable is already 1, but it is still sent first, so it is the send that meets the refusal
// and the mode never follows.
TEST_F(CodeTypes2DPageTest, ARefusedPairStopsAfterTheEnableAndKeepsTheNewValues) {
    // The factory record: QR Code on, normal symbols only.
    openPage();
    const Pair& qr = kPairs[1];
    ASSERT_EQ(boxes(qr), "10");
    // Set after the page is open, so that only the click is refused.
    engine().faults().nakCommands = sim::hw::EngineFaults::kAlways;
    handheld().windows().beeps().clear();
    const std::size_t before = packets();

    click(qr.inverse);

    EXPECT_EQ(status(), u"Failed to update settings.");
    EXPECT_EQ(handheld().windows().beeps().types(),
              std::vector<std::uint32_t>{platform::kMbIconExclamation});
    const ParameterSends sends = sendsSince(before);
    ASSERT_FALSE(sends.empty());
    // A refused send may be repeated, so the number is left open. Each one must be the enable, and
    // the check above keeps an empty list from passing.
    for (const ParameterSend& send : sends) {
        EXPECT_EQ(send, (ParameterSend{qr.enableParameter, 1}));
    }
    // The page and the file keep the new choice, mode 2, while the engine stays at mode 0.
    EXPECT_EQ(boxes(qr), "11");
    EXPECT_EQ(saved(qr.enable), 1);
    EXPECT_EQ(saved(qr.mode), 2);
    EXPECT_EQ(engine().parameter(qr.modeParameter), 0);
}

TEST_F(CodeTypes2DPageTest, AProfileLoadShowsTheLoadedSymbologies) {
    Bytes profile = file(u"defaults.cfg");
    profile[settings::pdf417] = 0;
    profile[settings::maxicode] = 1;
    profile[settings::microQr] = 1;
    // DataMatrix is off but keeps mode 2, so its boxes must be clear: the enable decides before
    // the mode does.
    profile[settings::dataMatrix] = 0;
    profile[settings::dataMatrixInverse] = 2;
    profile[settings::qrCode] = 1;
    profile[settings::qrCodeInverse] = 2;
    profile[settings::aztec] = 1;
    profile[settings::aztecInverse] = 1;
    writeFile(u"Profile1.cfg", profile);
    openPage();
    // PDF417 is on before the load, so finding it clear afterwards proves that the page was shown
    // anew.
    ASSERT_EQ(op.check(IDC_2D_PDF417), 1);

    chooseTab(7);
    ASSERT_TRUE(op.choose(IDC_PROFILE_LIST, 0).ok());
    settle();
    click(IDC_PROFILE_LOAD);
    chooseTab(k2DTab);

    EXPECT_EQ(op.check(IDC_2D_PDF417), 0);
    // The profile leaves this field at its default, so the box shows the default state.
    EXPECT_EQ(op.check(IDC_2D_MICRO_PDF417), 0);
    EXPECT_EQ(op.check(IDC_2D_MAXICODE), 1);
    EXPECT_EQ(op.check(IDC_2D_MICRO_QR), 1);
    // The three pairs cover different outcomes: 0 with mode 2 gives "00", 1 with mode 2 gives
    // "11", and 1 with mode 1 gives "01".
    EXPECT_EQ(boxes(kPairs[0]), "00");
    EXPECT_EQ(boxes(kPairs[1]), "11");
    EXPECT_EQ(boxes(kPairs[2]), "01");
}

}  // namespace
}  // namespace codewick::setup
