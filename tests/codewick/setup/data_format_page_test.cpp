// The Data Format page: the layout and the three framing characters go to the engine at once
// and into LastUser.cfg, a character is stored as its code, the choosers follow the layout
// before the engine is told, a busy engine puts lists, bytes and choosers back, and the page
// follows the record after a profile load.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "tests/codewick/setup/parameter_sends.h"
#include "tests/codewick/setup/setup_rig.h"

namespace codewick::setup {
namespace {

using settings::Field;
using testing::Bytes;
using testing::ParameterSends;
using testing::seconds;

// These tests work the layout list and the three character lists as an operator would, then
// compare the wire trace, the engine's parameters, the saved bytes and the screen. Lists are
// chosen by index, but a character is stored and sent as its code, so the expected values differ
// from the indexes. Tests set up the record or a profile first, open the page, mark the packet
// count and then act, which leaves only the traffic of the action to be checked.
constexpr int kDataFormatTab = 3;
constexpr std::uint16_t kLayout = 0xEB;
constexpr std::uint16_t kPrefix = 0x69;
constexpr std::uint16_t kSuffix1 = 0x68;
constexpr std::uint16_t kSuffix2 = 0x6A;
constexpr std::uint8_t kAllFour = 7;  // "<Prefix><Data><Suffix1><Suffix2>"

// The order matters because the index is the value stored and sent. It also works as a sum: 4 adds
// the prefix, 2 the second suffix and 1 the first, so 5 is the prefix with suffix 1.
const std::vector<std::u16string> kLayoutTexts = {
    u"<Data>",
    u"<Data><Suffix1>",
    u"<Data><Suffix2>",
    u"<Data><Suffix1><Suffix2>",
    u"<Prefix><Data>",
    u"<Prefix><Data><Suffix1>",
    u"<Prefix><Data><Suffix2>",
    u"<Prefix><Data><Suffix1><Suffix2>",
};
// The index here is not what is stored: the entries stand for 0x00, 0x0A, 0x0D, 0x23 and 0x09 in
// this order.
const std::vector<std::u16string> kCharacterTexts = {u"NULL", u"<LF>", u"<CR>", u"#", u"Tab"};

// A character list with its label.
struct Chooser {
    std::uint32_t label;
    std::uint32_t list;
};
// The order of these rows fixes the order of the digits that choosers() returns.
constexpr Chooser kChoosers[] = {
    {IDC_DATA_FORMAT_PREFIX_LABEL, IDC_DATA_FORMAT_PREFIX},
    {IDC_DATA_FORMAT_SUFFIX1_LABEL, IDC_DATA_FORMAT_SUFFIX1},
    {IDC_DATA_FORMAT_SUFFIX2_LABEL, IDC_DATA_FORMAT_SUFFIX2},
};

class DataFormatPageTest : public testing::SetupTest {
public:
    void openPage() {
        startWithSheet();
        chooseTab(kDataFormatTab);
    }
    ParameterSends sendsSince(std::size_t first) { return testing::parameterSends(trace(), first); }
    // For each chooser, prefix first: list shown and label enabled, as "1" or "0".
    std::string choosers() {
        std::string shown;
        for (const Chooser& chooser : kChoosers) {
            const bool list = op.visible(chooser.list);
            const bool label = op.enabled(chooser.label);
            // A list and its label must agree. If one is on and the other off the digit becomes
            // "?", which matches none of the expected strings.
            shown += list == label ? (list ? '1' : '0') : '?';
        }
        return shown;
    }
};

TEST_F(DataFormatPageTest, ListsOfferTheLayoutsAndCharactersAndShowTheRecord) {
    // The factory record: "<Data><Suffix1>", prefix NULL, suffix 1 <CR>, suffix 2 <LF>.
    openPage();
    EXPECT_EQ(op.items(IDC_DATA_FORMAT_LAYOUT), kLayoutTexts);
    for (const Chooser& chooser : kChoosers) {
        EXPECT_EQ(op.items(chooser.list), kCharacterTexts) << chooser.list;
    }
    EXPECT_EQ(op.text(IDC_DATA_FORMAT_PREFIX_LABEL), u"Prefix");
    EXPECT_EQ(op.text(IDC_DATA_FORMAT_SUFFIX1_LABEL), u"Suffix 1");
    EXPECT_EQ(op.text(IDC_DATA_FORMAT_SUFFIX2_LABEL), u"Suffix 2");
    EXPECT_EQ(op.selection(IDC_DATA_FORMAT_LAYOUT), 1);
    EXPECT_EQ(op.selection(IDC_DATA_FORMAT_PREFIX), 0);
    // Index 2 is <CR>. The selections of the prefix and suffix 2 lists are checked as well,
    // although this layout hides both.
    EXPECT_EQ(op.selection(IDC_DATA_FORMAT_SUFFIX1), 2);
    EXPECT_EQ(op.selection(IDC_DATA_FORMAT_SUFFIX2), 1);
    EXPECT_EQ(choosers(), "010");
}

// One choice in one list, with the list position and the value it should produce kept apart: the
// prefix case picks index 3 and expects 0x23.
struct ChoiceCase {
    const char* name;
    std::uint32_t list;
    Field field;
    // This has to differ from the expected value, or the choice would be the one already shown and
    // nothing would be sent.
    std::uint8_t storedBefore;
    int index;
    std::uint16_t parameter;
    std::uint8_t value;
};

// Googletest prints the parameter through this operator, so a failure shows the case's name
// instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const ChoiceCase& choice) {
    return out << choice.name;
}

class DataFormatChoiceTest : public DataFormatPageTest,
                             public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(DataFormatChoiceTest, AChoiceSendsItsValueOnceAndKeepsIt) {
    const ChoiceCase c = GetParam();
    // Layout 7 puts every character list on screen, so whichever list the case names can be
    // worked. In the layout case the next line just stores the same 7 again.
    setSetting(settings::dataFormat, kAllFour);
    setSetting(c.field, c.storedBefore);
    openPage();
    const std::size_t before = packets();

    choose(c.list, c.index);

    // The whole list of sends is compared, so a repeated send or one for another parameter fails
    // too.
    EXPECT_EQ(sendsSince(before), (ParameterSends{{c.parameter, c.value}}));
    EXPECT_EQ(engine().parameter(c.parameter), c.value);
    EXPECT_EQ(saved(c.field), c.value);
    EXPECT_EQ(op.selection(c.list), c.index);
    EXPECT_EQ(status(), u"Settings Updated.");

    // The choice already shown sends nothing.
    const std::size_t after = packets();
    choose(c.list, c.index);
    EXPECT_EQ(packets(), after);
}

INSTANTIATE_TEST_SUITE_P(
    EveryList, DataFormatChoiceTest,
    ::testing::Values(
        ChoiceCase{"Layout", IDC_DATA_FORMAT_LAYOUT, settings::dataFormat, kAllFour, 4, kLayout, 4},
        ChoiceCase{"PrefixHash", IDC_DATA_FORMAT_PREFIX, settings::prefix, 0x00, 3, kPrefix, 0x23},
        ChoiceCase{"Suffix1Tab", IDC_DATA_FORMAT_SUFFIX1, settings::suffix1, 0x0D, 4, kSuffix1,
                   0x09},
        ChoiceCase{"Suffix1Null", IDC_DATA_FORMAT_SUFFIX1, settings::suffix1, 0x0D, 0, kSuffix1,
                   0x00},
        ChoiceCase{"Suffix2Cr", IDC_DATA_FORMAT_SUFFIX2, settings::suffix2, 0x0A, 2, kSuffix2,
                   0x0D},
        ChoiceCase{"Suffix2Lf", IDC_DATA_FORMAT_SUFFIX2, settings::suffix2, 0x09, 1, kSuffix2,
                   0x0A}),
    [](const ::testing::TestParamInfo<ChoiceCase>& shown) { return shown.param.name; });

TEST_F(DataFormatPageTest, EachLayoutShowsTheListsItUsesAndGreysTheOthersLabels) {
    struct Case {
        int layout;
        std::string shown;  // prefix, suffix 1, suffix 2
    };
    // All cases run on one open page, each starting from the layout before it. The page opens on
    // layout 1, so that one comes last and every step is a real change. Layout 6 is 4 plus 2,
    // prefix and suffix 2, hence "101".
    const Case cases[] = {
        {0, "000"}, {2, "001"}, {3, "011"}, {4, "100"},
        {5, "110"}, {6, "101"}, {7, "111"}, {1, "010"},
    };
    openPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        choose(IDC_DATA_FORMAT_LAYOUT, c.layout);
        EXPECT_EQ(engine().parameter(kLayout), c.layout);
        EXPECT_EQ(choosers(), c.shown);
    }
}

TEST_F(DataFormatPageTest, TheChoosersSwitchBeforeTheEngineIsTold) {
    setSetting(settings::dataFormat, 4);  // "<Prefix><Data>"
    openPage();
    ASSERT_EQ(choosers(), "100");
    const std::size_t before = packets();

    // The operator is called directly and the simulation is then run by hand, because the test
    // needs to stop in the middle of the change.
    ASSERT_TRUE(op.choose(IDC_DATA_FORMAT_LAYOUT, 2).ok());  // "<Data><Suffix2>"
    // This stops at the first parameter packet on the trace. If none appears within the limit, the
    // assertion that follows fails on an empty list.
    sim.runUntil([&] { return !sendsSince(before).empty(); }, seconds(5));

    // The layout's packet is just going out, and the engine still has the old layout.
    ASSERT_EQ(sendsSince(before), (ParameterSends{{kLayout, 2}}));
    EXPECT_EQ(engine().parameter(kLayout), 4);
    EXPECT_EQ(choosers(), "001");
    // Only now does the engine get the time to take the new layout.
    settle();
    EXPECT_EQ(engine().parameter(kLayout), 2);
}

TEST_F(DataFormatPageTest, ABusyEngineTakesListsBytesAndChoosersBack) {
    struct Case {
        const char* name;
        std::uint32_t list;
        int index;
    };
    const Case cases[] = {
        {"layout", IDC_DATA_FORMAT_LAYOUT, 0},
        {"prefix", IDC_DATA_FORMAT_PREFIX, 4},
        {"suffix 1", IDC_DATA_FORMAT_SUFFIX1, 4},
        {"suffix 2", IDC_DATA_FORMAT_SUFFIX2, 4},
    };
    // With all four parts in use every list can be chosen from, and the layout case, which picks
    // "<Data>", would turn "111" into "000" if the choosers were not put back.
    setSetting(settings::dataFormat, kAllFour);
    openPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round left the engine held, so its scan has to finish before the next
        // starting state is read.
        settle();
        // File, selection and packet count are the state that the turned-down choice must leave
        // exactly as it was.
        const Bytes before = file(u"LastUser.cfg");
        const int shown = op.selection(c.list);
        holdTheEngine();
        const std::size_t packetsBefore = packets();
        handheld().windows().beeps().clear();
        const auto result = op.choose(c.list, c.index);
        ASSERT_TRUE(result.ok()) << result.error();
        // A short fixed run is enough for the page to react while the engine is still held;
        // settle() would let the scan end.
        sim.runFor(testing::millis(100));
        EXPECT_EQ(status(), u"Barcode Module is busy.");
        EXPECT_EQ(op.selection(c.list), shown);
        EXPECT_EQ(choosers(), "111");
        EXPECT_EQ(handheld().windows().beeps().types(),
                  std::vector<std::uint32_t>{platform::kMbIconExclamation});
        // A busy engine is not sent anything at all, unlike a refusal, where the engine does get
        // the command and answers with a NAK.
        EXPECT_EQ(packets(), packetsBefore);
        EXPECT_EQ(file(u"LastUser.cfg"), before);
    }
    // Once the scan is over the same choices go through: the bytes and caches were put back.
    // The layout comes last, as "<Data>" hides the character lists.
    settle();
    const std::size_t before = packets();
    for (auto c = std::rbegin(cases); c != std::rend(cases); ++c) {
        choose(c->list, c->index);
    }
    // Index 4 is Tab in each of the character lists, so all three send 0x09. The order checked is
    // the reverse of the case table.
    EXPECT_EQ(sendsSince(before),
              (ParameterSends{{kSuffix2, 0x09}, {kSuffix1, 0x09}, {kPrefix, 0x09}, {kLayout, 0}}));
}

TEST_F(DataFormatPageTest, ARefusedChangeKeepsTheNewValueWithTheFailure) {
    openPage();
    engine().faults().nakCommands = sim::hw::EngineFaults::kAlways;
    // Suffix 1 goes first, while layout 1 still shows its list; the layout change to 0 then hides
    // it. Both values differ from the factory ones, 0x0D and 1.
    for (const auto& [list, index, field, value] :
         {std::tuple{IDC_DATA_FORMAT_SUFFIX1, 4, settings::suffix1, 0x09},
          std::tuple{IDC_DATA_FORMAT_LAYOUT, 0, settings::dataFormat, 0}}) {
        SCOPED_TRACE(list);
        handheld().windows().beeps().clear();
        choose(list, index);
        EXPECT_EQ(status(), u"Failed to update settings.");
        EXPECT_EQ(handheld().windows().beeps().types(),
                  std::vector<std::uint32_t>{platform::kMbIconExclamation});
        EXPECT_EQ(op.selection(list), index);
        EXPECT_EQ(saved(field), value);
    }
    // The refused layout still hides the choosers.
    EXPECT_EQ(choosers(), "000");
    // The engine stays at the factory layout while the record and the page have moved on to 0.
    EXPECT_EQ(engine().parameter(kLayout), 1);
}

// A layout the engine refused leaves it framing as before; its no-read message is still taken
// as a no-read, whichever way the layouts differ, and nothing is typed.
TEST_F(DataFormatPageTest, ANoReadAfterARefusedLayoutIsNotTyped) {
    openPage();
    choose(IDC_DATA_FORMAT_LAYOUT, 1);
    // In the first pair the refused layout has a prefix the engine does not send. In the second
    // the engine sends a prefix, while the refused layout has none and expects a suffix.
    for (const auto& [accepted, refused] : {std::pair{1, 5}, std::pair{4, 1}}) {
        SCOPED_TRACE(refused);
        // The accepted layout must get through, so refusals are lifted first. In the second round
        // the record holds 5 and the engine 1, and choosing 4 brings them together again.
        engine().faults() = {};
        choose(IDC_DATA_FORMAT_LAYOUT, accepted);
        engine().faults().nakCommands = sim::hw::EngineFaults::kAlways;
        choose(IDC_DATA_FORMAT_LAYOUT, refused);
        ASSERT_EQ(status(), u"Failed to update settings.");
        ASSERT_EQ(engine().parameter(kLayout), accepted);
        // Only the layout change is meant to be refused; the scan that follows needs an engine
        // that takes commands.
        engine().faults() = {};
        engine().removeBarcode();
        // The count is noted before the scan, so the check below proves that exactly one no-read
        // came from this press and that the empty text is not due to a scan that never ran.
        const std::uint32_t noReads = engine().noReads();
        pressScanButton();
        settle();
        EXPECT_EQ(engine().noReads(), noReads + 1);
        EXPECT_EQ(handheld().notes()->typedText(), "");
    }
}

TEST_F(DataFormatPageTest, ACharacterOutsideTheTableShowsNoChoiceAndAnyChoiceSends) {
    setSetting(settings::dataFormat, 4);
    // 0x41 is the code of none of the five entries, so the list has nothing to select.
    setSetting(settings::prefix, 0x41);
    openPage();
    ASSERT_EQ(op.selection(IDC_DATA_FORMAT_PREFIX), -1);
    EXPECT_EQ(op.text(IDC_DATA_FORMAT_PREFIX), u"");
    const std::size_t before = packets();

    // The first entry, with code 0x00, is the telling choice: an empty selection must not be
    // mistaken for NULL already being shown.
    choose(IDC_DATA_FORMAT_PREFIX, 0);

    EXPECT_EQ(sendsSince(before), (ParameterSends{{kPrefix, 0x00}}));
    EXPECT_EQ(saved(settings::prefix), 0x00);
    EXPECT_EQ(op.text(IDC_DATA_FORMAT_PREFIX), u"NULL");
}

TEST_F(DataFormatPageTest, AHiddenListKeepsItsCharacter) {
    setSetting(settings::dataFormat, 4);
    setSetting(settings::prefix, 0x23);
    openPage();
    const std::size_t before = packets();

    // Layout 0 takes the prefix list off the screen but leaves its byte at 0x23, which is why "#"
    // is back as soon as layout 4 is chosen.
    choose(IDC_DATA_FORMAT_LAYOUT, 0);
    ASSERT_FALSE(op.visible(IDC_DATA_FORMAT_PREFIX));
    EXPECT_EQ(saved(settings::prefix), 0x23);
    choose(IDC_DATA_FORMAT_LAYOUT, 4);

    EXPECT_TRUE(op.visible(IDC_DATA_FORMAT_PREFIX));
    EXPECT_EQ(op.text(IDC_DATA_FORMAT_PREFIX), u"#");
    EXPECT_EQ(saved(settings::prefix), 0x23);
    // Only the layouts went out.
    EXPECT_EQ(sendsSince(before), (ParameterSends{{kLayout, 0}, {kLayout, 4}}));
}

TEST_F(DataFormatPageTest, AProfileLoadShowsTheLoadedFormat) {
    // Starting from the default file leaves only the four format bytes different.
    Bytes profile = file(u"defaults.cfg");
    profile[settings::dataFormat] = 4;
    profile[settings::prefix] = 0x23;
    profile[settings::suffix1] = 0x09;
    profile[settings::suffix2] = 0x41;  // not offered: its list keeps what it showed
    writeFile(u"Profile1.cfg", profile);
    openPage();
    ASSERT_EQ(choosers(), "010");

    // Loading is done on another tab, so the test has to return to this page before reading its
    // controls.
    chooseTab(7);
    choose(IDC_PROFILE_LIST, 0);
    click(IDC_PROFILE_LOAD);
    chooseTab(kDataFormatTab);

    EXPECT_EQ(op.selection(IDC_DATA_FORMAT_LAYOUT), 4);
    EXPECT_EQ(op.text(IDC_DATA_FORMAT_PREFIX), u"#");
    EXPECT_EQ(op.selection(IDC_DATA_FORMAT_SUFFIX1), 4);
    EXPECT_EQ(op.selection(IDC_DATA_FORMAT_SUFFIX2), 1);
    EXPECT_EQ(choosers(), "100");
    // The caches follow: choosing what the list now shows sends nothing.
    const std::size_t before = packets();
    // Index 3 is "#", the loaded 0x23. If the page still remembered the earlier NULL, this choice
    // would send a packet.
    choose(IDC_DATA_FORMAT_PREFIX, 3);
    EXPECT_EQ(packets(), before);
}

}  // namespace
}  // namespace codewick::setup
