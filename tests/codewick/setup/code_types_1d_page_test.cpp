// The 1D Code Types page: every plain box and the inverse list go to the engine at once and into
// LastUser.cfg; GS1 DataBar switches its three settings in one parameter stream; Code 39 and
// Trioptic Code 39 are never both on; a busy engine puts every kind of control back; "Options"
// opens the code options sheet; the controls follow the record after a profile load.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/hw/engine/engine_faults.h"
#include "tests/codewick/setup/code_types_rig.h"

namespace codewick::setup {
namespace {

using settings::Field;
using testing::Bytes;
using testing::kWarningBeep;
using testing::PlainBox;
using testing::seconds;

// Both ways onto the page use this index: openPage() at the start of a test, and loadProfile(),
// which leaves for the Profiles page and comes back here.
constexpr int k1DTab = 4;

class CodeTypes1DTest : public testing::CodeTypesTest {
public:
    // Starts Codewick and brings the 1D page to the front. Tests that need certain starting values
    // store them with setSetting() before this call, so the page opens on them.
    void openPage() { openTab(k1DTab); }
    // Reads the boxes in the order of the ids, so the result compares index by index with a list
    // of expected states.
    std::vector<int> checks(const std::vector<std::uint32_t>& ids) {
        std::vector<int> states;
        for (const std::uint32_t id : ids) {
            states.push_back(op.check(id));
        }
        return states;
    }
};

class CodeTypes1DBoxTest : public CodeTypes1DTest,
                           public ::testing::WithParamInterface<PlainBox> {};

// The expected state comes from the saved one, so no default is assumed: a box saved as 1 must
// send 0, and one saved as 0 must send 1.
TEST_P(CodeTypes1DBoxTest, AClickSendsTheNewStateAndKeepsIt) {
    openPage();
    expectAClickFlips(GetParam());
}

// Each row must name the control, field and parameter of one symbology. A parameter above 0xFF
// goes out as three bytes, so Matrix2of5 with 0xF16A is expected as 0xF1, 0x6A, value, while
// Codabar is just 0x07, value. Code 39, Trioptic Code 39 and GS1 DataBar have their own tests,
// because one click there can send more than one parameter. The row name becomes part of the test
// name, so gtest needs it unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    EveryPlainBox, CodeTypes1DBoxTest,
    ::testing::Values(PlainBox{"MsiPlessey", IDC_1D_MSI, settings::msiPlessey, 0x0B},
                      PlainBox{"Discrete2of5", IDC_1D_DISCRETE25, settings::discrete2of5, 0x05},
                      PlainBox{"Interleaved2of5", IDC_1D_INTERLEAVED25, settings::interleaved2of5,
                               0x06},
                      PlainBox{"Matrix2of5", IDC_1D_MATRIX25, settings::matrix2of5, 0xF16A},
                      PlainBox{"Codabar", IDC_1D_CODABAR, settings::codabar, 0x07},
                      PlainBox{"BooklandEan", IDC_1D_BOOKLAND, settings::booklandEan, 0x53},
                      PlainBox{"UpcA", IDC_1D_UPCA, settings::upcA, 0x01},
                      PlainBox{"UpcE", IDC_1D_UPCE, settings::upcE, 0x02},
                      PlainBox{"UpcE1", IDC_1D_UPCE1, settings::upcE1, 0x0C},
                      PlainBox{"Code11", IDC_1D_CODE11, settings::code11, 0x0A},
                      PlainBox{"Code93", IDC_1D_CODE93, settings::code93, 0x09},
                      PlainBox{"Code128", IDC_1D_CODE128, settings::code128, 0x08},
                      PlainBox{"Gs1128", IDC_1D_GS1_128, settings::gs1128, 0x0E},
                      PlainBox{"Isbt128", IDC_1D_ISBT128, settings::isbt128, 0x54},
                      PlainBox{"Ean8", IDC_1D_EAN8, settings::ean8, 0x04},
                      PlainBox{"Ean13", IDC_1D_EAN13, settings::ean13, 0x03}),
    [](const ::testing::TestParamInfo<PlainBox>& test) { return std::string(test.param.name); });

// The list starts at 1, so choosing 2 is a real change, and choosing 2 a second time is the repeat
// that must stay silent.
TEST_F(CodeTypes1DTest, TheInverseListSendsItsIndexAndTheShownItemSendsNothing) {
    setSetting(settings::inverse1D, 1);
    openPage();
    // The index of an item is the value sent and stored, so the order of these texts matters as
    // much as their wording.
    EXPECT_EQ(op.items(IDC_1D_INVERSE),
              (std::vector<std::u16string>{u"Disabled", u"Inverse Only", u"Auto Detect"}));
    ASSERT_EQ(op.selection(IDC_1D_INVERSE), 1);

    std::size_t from = packets();
    choose(IDC_1D_INVERSE, 2);
    // One packet only: 0xF14A splits into 0xF1 and 0x4A, followed by the chosen index.
    EXPECT_EQ(parameterSends(from), (std::vector<Bytes>{{0xF1, 0x4A, 2}}));
    EXPECT_EQ(engine().parameter(0xF14A), 2);
    EXPECT_EQ(saved(settings::inverse1D), 2);
    EXPECT_EQ(status(), u"Settings Updated.");

    // The mark is taken again after the first change. The check below uses the packet count
    // itself, so traffic of another kind than a parameter send would fail it too.
    from = packets();
    choose(IDC_1D_INVERSE, 2);
    EXPECT_EQ(packets(), from);
}

// All three fields start at 0, so the box is clear and the first click has to turn every one of
// them on.
TEST_F(CodeTypes1DTest, Gs1DataBarSendsItsThreeSettingsInOneStream) {
    setSetting(settings::gs1DataBar1, 0);
    setSetting(settings::gs1DataBar2, 0);
    setSetting(settings::gs1DataBar3, 0);
    openPage();
    ASSERT_EQ(op.check(IDC_1D_GS1_DATABAR), 0);

    // The passes build on each other: the first click turns the box on, the second starts from
    // that state and turns it off.
    for (const std::uint8_t value : {std::uint8_t{1}, std::uint8_t{0}}) {
        SCOPED_TRACE(value);
        const std::size_t from = packets();
        click(IDC_1D_GS1_DATABAR);
        // The list holds one entry for each packet, so a single nine-byte entry proves one stream.
        // Three separate sends would give three entries of three bytes.
        EXPECT_EQ(parameterSends(from),
                  (std::vector<Bytes>{{0xF0, 0x52, value, 0xF0, 0x53, value, 0xF0, 0x54, value}}));
        EXPECT_EQ(op.check(IDC_1D_GS1_DATABAR), value);
        for (const Field field :
             {settings::gs1DataBar1, settings::gs1DataBar2, settings::gs1DataBar3}) {
            EXPECT_EQ(saved(field), value);
        }
        for (const std::uint16_t parameter : {0xF052u, 0xF053u, 0xF054u}) {
            EXPECT_EQ(engine().parameter(parameter), value);
        }
        EXPECT_EQ(status(), u"Settings Updated.");
    }
}

// A refusal is not handled like a busy engine: the box and the file keep the new state although
// the engine did not take it.
TEST_F(CodeTypes1DTest, ARefusedStreamKeepsTheNewStateWithAWarning) {
    setSetting(settings::gs1DataBar1, 0);
    setSetting(settings::gs1DataBar2, 0);
    setSetting(settings::gs1DataBar3, 0);
    openPage();
    // The fault is set only once the page is open, so it meets the click and not the start of the
    // program.
    engine().faults().nakCommands = sim::hw::EngineFaults::kAlways;
    clearBeeps();

    click(IDC_1D_GS1_DATABAR);

    EXPECT_EQ(status(), u"Failed to update settings.");
    EXPECT_EQ(beepsSoFar(), kWarningBeep);
    EXPECT_EQ(op.check(IDC_1D_GS1_DATABAR), 1);
    EXPECT_EQ(saved(settings::gs1DataBar1), 1);
    EXPECT_EQ(saved(settings::gs1DataBar2), 1);
    EXPECT_EQ(saved(settings::gs1DataBar3), 1);
    // The engine still holds 0 while the file holds 1, so after a refusal the two differ.
    EXPECT_EQ(engine().parameter(0xF052), 0);
}

// One click on either of the coupled boxes: the stored values before it, the packets it must send
// and the state it must leave.
struct Coupling {
    const char* name;
    std::uint8_t code39;
    std::uint8_t trioptic;
    std::uint32_t clicked;
    // Compared as a whole, so the order counts: the clicked code type first, then the clearing of
    // the other one if there is any.
    std::vector<Bytes> sends;
    // Code 39 and Trioptic Code 39 afterwards, on screen and in the file alike.
    std::uint8_t code39After;
    std::uint8_t triopticAfter;
};
// gtest finds this overload through the namespace of the type. Without it a failure would show the
// struct as raw bytes.
void PrintTo(const Coupling& c, std::ostream* out) {
    *out << c.name;
}

class CodeTypes1DCouplingTest : public CodeTypes1DTest,
                                public ::testing::WithParamInterface<Coupling> {};

// In the first case Code 39 is 0 and Trioptic 1. The click sends {0x00, 1}, then {0x0D, 0}, and
// leaves 1 and 0 on the page and in the file.
TEST_P(CodeTypes1DCouplingTest, Code39AndTriopticAreNeverBothOn) {
    const Coupling c = GetParam();
    setSetting(settings::code39, c.code39);
    setSetting(settings::triopticCode39, c.trioptic);
    openPage();
    const std::size_t from = packets();

    click(c.clicked);

    EXPECT_EQ(parameterSends(from), c.sends);
    EXPECT_EQ(checks({IDC_1D_CODE39, IDC_1D_TRIOPTIC39}),
              (std::vector<int>{c.code39After, c.triopticAfter}));
    EXPECT_EQ(saved(settings::code39), c.code39After);
    EXPECT_EQ(saved(settings::triopticCode39), c.triopticAfter);
    EXPECT_EQ(status(), u"Settings Updated.");
}

// The first two cases mirror each other. The third shows that no clearing is sent when the other
// code type is already off, and the last two that turning a box off sends one packet.
INSTANTIATE_TEST_SUITE_P(
    Clicks, CodeTypes1DCouplingTest,
    ::testing::Values(
        Coupling{"Code39OnClearsTrioptic", 0, 1, IDC_1D_CODE39, {{0x00, 1}, {0x0D, 0}}, 1, 0},
        Coupling{"TriopticOnClearsCode39", 1, 0, IDC_1D_TRIOPTIC39, {{0x0D, 1}, {0x00, 0}}, 0, 1},
        Coupling{"Code39OnAlone", 0, 0, IDC_1D_CODE39, {{0x00, 1}}, 1, 0},
        // A file may hold both on; clearing one leaves the other alone.
        Coupling{"Code39OffLeavesTrioptic", 1, 1, IDC_1D_CODE39, {{0x00, 0}}, 0, 1},
        Coupling{"TriopticOffLeavesCode39", 1, 1, IDC_1D_TRIOPTIC39, {{0x0D, 0}}, 1, 0}),
    [](const ::testing::TestParamInfo<Coupling>& test) { return std::string(test.param.name); });

// Trioptic Code 39 starts on, so an accepted click on Code 39 would be followed by a clearing
// send. The refusal of the first send must hold that second one back.
TEST_F(CodeTypes1DTest, ARefusedFirstSendSkipsTheClearing) {
    setSetting(settings::code39, 0);
    setSetting(settings::triopticCode39, 1);
    openPage();
    engine().faults().nakCommands = sim::hw::EngineFaults::kAlways;
    clearBeeps();
    const std::size_t from = packets();

    click(IDC_1D_CODE39);

    // Only Code 39 went out (with its retries); Trioptic Code 39 stays on.
    const std::vector<Bytes> sends = parameterSends(from);
    // The loop below would pass on an empty list, so at least one send is required first. The
    // entries are then checked one by one, which leaves the number of retries open.
    ASSERT_FALSE(sends.empty());
    for (const Bytes& send : sends) {
        EXPECT_EQ(send, (Bytes{0x00, 1}));
    }
    EXPECT_EQ(status(), u"Failed to update settings.");
    EXPECT_EQ(beepsSoFar(), kWarningBeep);
    // Both boxes end up on: Code 39 keeps its new state despite the refusal, and the clearing of
    // Trioptic never took place.
    EXPECT_EQ(checks({IDC_1D_CODE39, IDC_1D_TRIOPTIC39}), (std::vector<int>{1, 1}));
    EXPECT_EQ(saved(settings::code39), 1);
    EXPECT_EQ(saved(settings::triopticCode39), 1);
}

TEST_F(CodeTypes1DTest, ARefusedSecondSendLeavesTheOtherCleared) {
    setSetting(settings::code39, 0);
    setSetting(settings::triopticCode39, 1);
    openPage();
    clearBeeps();
    const std::size_t from = packets();
    // The operator's own click is used here, so that the test decides how far the simulation runs
    // before the fault is switched on between the two sends.
    ASSERT_TRUE(op.click(IDC_1D_CODE39).ok());
    // The engine takes Code 39, then refuses whatever follows.
    sim.runUntil(
        [&] {
            // Waits for the answer to the first send. With from at 10 the trace must hold at least
            // 12 packets, the send and one more, and the last must come from the engine's side.
            const sim::hw::SerialTrace& trace = handheld().serialLine()->trace();
            return trace.size() > from + 1 && trace.packet(trace.size() - 1).direction ==
                                                  sim::hw::SerialDirection::DeviceToHost;
        },
        seconds(5));
    // Proves that the clearing has not gone out yet. Otherwise the fault would be set too late to
    // refuse it.
    ASSERT_EQ(parameterSends(from), (std::vector<Bytes>{{0x00, 1}}));
    engine().faults().nakCommands = sim::hw::EngineFaults::kAlways;
    settle();

    EXPECT_EQ(engine().parameter(0x00), 1);
    // Only the last entry is checked, since a refused send may be repeated.
    EXPECT_EQ(parameterSends(from).back(), (Bytes{0x0D, 0}));
    EXPECT_EQ(status(), u"Failed to update settings.");
    EXPECT_EQ(beepsSoFar(), kWarningBeep);
    // Trioptic Code 39 shows as off and is saved as off even though its send was refused, the same
    // rule as for a single refused change.
    EXPECT_EQ(checks({IDC_1D_CODE39, IDC_1D_TRIOPTIC39}), (std::vector<int>{1, 0}));
    EXPECT_EQ(saved(settings::code39), 1);
    EXPECT_EQ(saved(settings::triopticCode39), 0);
}

TEST_F(CodeTypes1DTest, ABusyEngineTakesEveryKindOfControlBack) {
    // The id is captured by value because the returned function is called long after this one has
    // returned.
    const auto checkOf = [](std::uint32_t id) {
        return [id](sim::ui::Operator& o) { return std::vector<int>{o.check(id)}; };
    };
    // A click on either of these boxes can change the other, so both are read to prove that
    // neither moved.
    const auto both = [](sim::ui::Operator& o) {
        return std::vector<int>{o.check(IDC_1D_CODE39), o.check(IDC_1D_TRIOPTIC39)};
    };
    const BusyCase cases[] = {
        {"plain box", [](sim::ui::Operator& o) { return o.click(IDC_1D_MSI); },
         checkOf(IDC_1D_MSI)},
        {"inverse list", [](sim::ui::Operator& o) { return o.choose(IDC_1D_INVERSE, 2); },
         [](sim::ui::Operator& o) { return std::vector<int>{o.selection(IDC_1D_INVERSE)}; }},
        {"gs1 databar", [](sim::ui::Operator& o) { return o.click(IDC_1D_GS1_DATABAR); },
         checkOf(IDC_1D_GS1_DATABAR)},
        {"code 39", [](sim::ui::Operator& o) { return o.click(IDC_1D_CODE39); }, both},
        {"trioptic", [](sim::ui::Operator& o) { return o.click(IDC_1D_TRIOPTIC39); }, both},
    };
    // These values make the cases meaningful: Code 39 would have to clear Trioptic, and the list
    // stands at 0, so choosing 2 is a change and not a silent repeat.
    setSetting(settings::code39, 0);
    setSetting(settings::triopticCode39, 1);
    setSetting(settings::inverse1D, 0);
    openPage();
    // Taken once before the first case and compared after each, so a byte left behind by one case
    // also fails those after it.
    const Bytes original = file(u"LastUser.cfg");
    expectBusyTakesBack(cases, original);
    // The record was put back too: the next change writes the former bytes with it.
    settle();
    click(IDC_1D_EAN13);
    // A field is the index of its byte in the file. Only the EAN-13 byte may differ, so a value
    // left in the record by a change that was taken back would show up here.
    Bytes expected = original;
    expected[settings::ean13] = static_cast<std::uint8_t>(1 - original[settings::ean13]);
    EXPECT_EQ(file(u"LastUser.cfg"), expected);
}

TEST_F(CodeTypes1DTest, OptionsOpensTheCodeOptionsSheetOverThePage) {
    openPage();
    // The sheet must be absent first, or finding its tabs afterwards would not prove that the
    // click opened it.
    ASSERT_FALSE(op.control(IDC_CODE_OPTIONS_TABS).has_value());
    click(IDC_CODE_OPTIONS_BUTTON);
    const auto tabs = op.control(IDC_CODE_OPTIONS_TABS);
    ASSERT_TRUE(tabs.has_value());
    // The window in front must be the one that holds the tabs, so the sheet is open and also has
    // the foreground.
    EXPECT_EQ(op.foreground(), tabs->parent);
    EXPECT_EQ(tabs->control.items.front(), u"Code39");

    ASSERT_TRUE(op.done().ok());
    settle();
    EXPECT_FALSE(op.control(IDC_CODE_OPTIONS_TABS).has_value());
    EXPECT_TRUE(op.visible(IDC_1D_MSI));
}

TEST_F(CodeTypes1DTest, AProfileLoadShowsTheLoadedCodeTypes) {
    // This list and the fields below run in parallel: entry i of one belongs to entry i of the
    // other. A box added to one needs its field at the same place in the other.
    const std::vector<std::uint32_t> ids = {
        IDC_1D_MSI,      IDC_1D_DISCRETE25, IDC_1D_INTERLEAVED25, IDC_1D_MATRIX25,   IDC_1D_CODABAR,
        IDC_1D_BOOKLAND, IDC_1D_UPCA,       IDC_1D_UPCE,          IDC_1D_UPCE1,      IDC_1D_CODE11,
        IDC_1D_CODE93,   IDC_1D_CODE128,    IDC_1D_GS1_128,       IDC_1D_ISBT128,    IDC_1D_EAN8,
        IDC_1D_EAN13,    IDC_1D_CODE39,     IDC_1D_TRIOPTIC39,    IDC_1D_GS1_DATABAR};
    const std::vector<Field> fields = {
        settings::msiPlessey, settings::discrete2of5, settings::interleaved2of5,
        settings::matrix2of5, settings::codabar,      settings::booklandEan,
        settings::upcA,       settings::upcE,         settings::upcE1,
        settings::code11,     settings::code93,       settings::code128,
        settings::gs1128,     settings::isbt128,      settings::ean8,
        settings::ean13,      settings::code39,       settings::triopticCode39,
        settings::gs1DataBar1};
    // Exactly one of the coupled pair is on, so turning every box round again gives a profile with
    // just one of them on.
    setSetting(settings::code39, 1);
    setSetting(settings::triopticCode39, 0);
    openPage();
    const std::vector<int> shown = checks(ids);

    // Every box the other way round, and GS1 DataBar shown from its first byte alone.
    Bytes profile = file(u"LastUser.cfg");
    std::vector<int> expected;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        profile[fields[i]] = static_cast<std::uint8_t>(1 - shown[i]);
        expected.push_back(1 - shown[i]);
    }
    // GS1 DataBar is last in both lists, so shown.back() is its old state. Its first byte is
    // turned round while the second keeps the old value: a page reading the second byte would show
    // the wrong state.
    profile[settings::gs1DataBar2] = static_cast<std::uint8_t>(shown.back());
    profile[settings::inverse1D] = 2;
    loadProfile(profile, k1DTab);

    EXPECT_EQ(checks(ids), expected);
    EXPECT_EQ(op.selection(IDC_1D_INVERSE), 2);
}

}  // namespace
}  // namespace codewick::setup
