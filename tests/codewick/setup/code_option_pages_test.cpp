// The code options sheet's eight pages as a person uses them: every check box, list and length
// sends its parameter at once and keeps its byte in LastUser.cfg; lengths stay within 0..99;
// the redundancy list shows its value less two; the Interleaved 2 of 5 check digit and EAN-13
// boxes change together; a busy engine puts every kind of control back; a refused change stays;
// and the sheet opened after a profile load shows the loaded values.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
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

// These two are tabs of the setup sheet itself and go to chooseTab(). The ones below belong to the
// code options sheet and go to optionsTab().
constexpr int kCodeTypes1DTab = 4;
constexpr int kProfilesTab = 7;
// Tabs of the code options sheet.
constexpr int kCode39 = 0;
constexpr int kCode128 = 1;
constexpr int kUpcEan1 = 2;
constexpr int kUpcEan2 = 3;
constexpr int kInterleaved = 4;
constexpr int kMsi = 5;
constexpr int kCodabar = 6;
constexpr int kMatrix25 = 7;

// The coupled boxes and the redundancy list, by the ids the pages give them.
constexpr int kTransmitBox = 2504;
constexpr int kConvertBox = 2505;
// Kept out of plainControls() because its byte is the index plus two, while the shared helpers
// take a list's byte to be its index.
constexpr int kRedundancy = 2402;

// Widens each character, which is enough for digits and a minus sign. A list without a selection,
// -1, therefore reads as "-1".
std::u16string decimal(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// --- Every plain control of the eight pages ---

enum class Kind { Box, List, Length };

// A plain control has one byte and one parameter, and the value it shows is the value it stores
// and sends: 0 or 1 for a box, the selected index for a list, the number itself for a length.
// Controls that move together or shift their value do not fit and have tests of their own.
struct PlainControl {
    int tab;
    Kind kind;
    int id;  // a length's number field; its up-down is id + 1
    Field field;
    std::uint16_t parameter;
    std::u16string label;               // a box's text
    std::vector<std::u16string> items;  // a list's items
};

// The three helpers fill in the members their kind uses and leave the others empty, so a row of
// the table names only what matters for it.
PlainControl box(int tab, int id, Field field, std::uint16_t parameter, std::u16string label) {
    return {tab, Kind::Box, id, field, parameter, std::move(label), {}};
}
PlainControl list(int tab, int id, Field field, std::uint16_t parameter,
                  std::vector<std::u16string> items) {
    return {tab, Kind::List, id, field, parameter, u"", std::move(items)};
}
PlainControl length(int tab, int id, Field field, std::uint16_t parameter) {
    return {tab, Kind::Length, id, field, parameter, u"", {}};
}

const std::vector<std::u16string> kPreambles = {u"None", u"System", u"Country/System"};

// In tab order, with the ids, texts, items and parameters the pages show and send.
const std::vector<PlainControl>& plainControls() {
    using namespace settings;
    // Built once at the first call, so the returned reference stays good for the whole run. Rows
    // of one tab must stay together, because the loops over this table change tabs only when c.tab
    // differs from the row before.
    static const std::vector<PlainControl> controls = {
        length(kCode39, 2101, code39Length1, 0x12),
        length(kCode39, 2107, code39Length2, 0x13),
        box(kCode39, 2109, code32Prefix, 0xE7, u"Code 32 Prefix"),
        box(kCode39, 2103, code39ToCode32, 0x56, u"Convert Code 39 to Code 32"),
        box(kCode39, 2104, code39TransmitCheckDigit, 0x2B, u"Transmit Code 39 Check Digit"),
        box(kCode39, 2105, code39CheckDigitVerification, 0x30, u"Code 39 Check Digit Verification"),
        box(kCode39, 2106, code39FullAscii, 0x11, u"Code 39 Full ASCII Conversion"),

        length(kCode128, 2209, code128Length1, 0xD1),
        length(kCode128, 2211, code128Length2, 0xD2),
        length(kCode128, 2201, code93Length1, 0x1A),
        length(kCode128, 2203, code93Length2, 0x1B),
        length(kCode128, 2205, discrete2of5Length1, 0x14),
        length(kCode128, 2207, discrete2of5Length2, 0x15),

        list(kUpcEan1, 2301, upcEanSecurityLevel, 0x4D, {u"0", u"1", u"2", u"3"}),
        box(kUpcEan1, 2302, couponCode, 0x55, u"Coupon Code"),
        box(kUpcEan1, 2303, ean8ZeroExtend, 0x27, u"EAN-8 Zero Extend"),
        box(kUpcEan1, 2304, upcACheckDigit, 0x28, u"UPC-A Check Digit"),
        list(kUpcEan1, 2305, upcAPreamble, 0x22, kPreambles),
        box(kUpcEan1, 2306, upcECheckDigit, 0x29, u"UPC-E Check Digit"),
        list(kUpcEan1, 2307, upcEPreamble, 0x23, kPreambles),
        box(kUpcEan1, 2308, upcE1CheckDigit, 0x2A, u"UPC-E1 Check Digit"),
        list(kUpcEan1, 2309, upcE1Preamble, 0x24, kPreambles),

        list(kUpcEan2, 2401, upcEanSupplements, 0x10,
             {u"Ignore Supplementals", u"Decode UPC/EAN/JAN Only w/ Supps",
              u"Autodiscriminate UPC/EAN/JAN Supps", u"Enable Smart Supplemental Mode",
              u"Enable 378/379 Supplemental Mode", u"Enable 978/979 Supplemental Mode",
              u"Enable 414/419/434/439 Supp Mode", u"Enable 977 Supplemental Mode",
              u"Enable 491 Supplemental Mode"}),
        box(kUpcEan2, 2403, upcEToUpcA, 0x25, u"UPC-E to UPC-A"),
        box(kUpcEan2, 2404, upcE1ToUpcA, 0x26, u"UPC-E1 to UPC-A"),

        length(kInterleaved, 2501, interleaved2of5Length1, 0x16),
        length(kInterleaved, 2506, interleaved2of5Length2, 0x17),
        list(kInterleaved, 2503, interleaved2of5CheckDigitVerification, 0x31,
             {u"Disable", u"USS", u"OPCC"}),
        box(kInterleaved, 2510, gs1DataBarToUpcEan, 0xF08D, u"Convert GS1 DataBar to UPC/EAN"),

        length(kMsi, 2601, msiLength1, 0x1E),
        length(kMsi, 2606, msiLength2, 0x1F),
        // Its last item, "2", stores and sends 1.
        list(kMsi, 2603, msiCheckDigits, 0x32, {u"1", u"2"}),
        list(kMsi, 2605, msiCheckDigitAlgorithm, 0x33, {u"MOD10_MOD11", u"MOD10_MOD10"}),
        box(kMsi, 2604, msiTransmitCheckDigit, 0x2E, u"Transmit MSI Check Digit"),

        length(kCodabar, 2701, codabarLength1, 0x18),
        length(kCodabar, 2703, codabarLength2, 0x19),
        box(kCodabar, 2705, codabarClsiEditing, 0x36, u"CLSI Editing"),
        box(kCodabar, 2706, codabarNotisEditing, 0x37, u"NOTIS Editing"),
        length(kCodabar, 2707, code11Length1, 0x1C),
        length(kCodabar, 2709, code11Length2, 0x1D),
        list(kCodabar, 2711, code11CheckDigitVerification, 0x34,
             {u"Disable", u"One Check Digit", u"Two Check Digits"}),
        box(kCodabar, 2712, code11TransmitCheckDigits, 0x2F, u"Transmit Check Digits"),

        length(kMatrix25, 2801, matrix2of5Length1, 0xF16B),
        length(kMatrix25, 2803, matrix2of5Length2, 0xF16C),
        box(kMatrix25, 2805, matrix2of5Redundancy, 0xF16D, u"Redundancy"),
        box(kMatrix25, 2806, matrix2of5CheckDigit, 0xF16E, u"Check Digit"),
        box(kMatrix25, 2807, matrix2of5TransmitCheckDigit, 0xF16F, u"Transmit Check Digit"),
    };
    return controls;
}

// The values the plain controls are set to before a test, and the ones a profile brings.
constexpr std::uint8_t kBaseLength = 10;
// Differs from kBaseLength and lies within 0..99, so a length that still showed its old value
// would be noticed.
constexpr std::uint8_t kProfileLength = 42;
// Zero is an unchecked box or a list's first item. A length starts at 10, which leaves room for a
// step either way.
std::uint8_t baseValue(const PlainControl& c) {
    return c.kind == Kind::Length ? kBaseLength : 0;
}
// Must differ from baseValue() for each control. A list gives its last index, which is at least 1
// because every list in the table has two items or more.
std::uint8_t otherValue(const PlainControl& c) {
    switch (c.kind) {
        case Kind::Box:
            return 1;
        case Kind::List:
            return static_cast<std::uint8_t>(c.items.size() - 1);
        case Kind::Length:
            return kProfileLength;
    }
    return 0;
}

// Tests write settings first, then open the sheet, take a packet count as a mark, act, and compare
// what was sent after the mark with the screen and the file. Settings have to come first because
// the sheet shows the bytes it finds when it opens.
class CodeOptionPagesTest : public testing::SetupTest {
public:
    // The setup sheet, its 1D Code Types page, and "Options" there.
    void openOptions() {
        startWithSheet();
        reopenOptions();
    }
    // Expects the setup sheet to be in front with no options sheet over it. An ASSERT in a helper
    // leaves only that helper, so the calling test goes on after recording the failure.
    void reopenOptions() {
        chooseTab(kCodeTypes1DTab);
        click(IDC_CODE_OPTIONS_BUTTON);
        ASSERT_TRUE(op.control(IDC_CODE_OPTIONS_TABS).has_value());
    }
    // Settles after the change of tab, so a mark taken afterwards does not count anything the
    // change itself caused.
    void optionsTab(int tab) {
        const auto result = op.tab(IDC_CODE_OPTIONS_TABS, tab);
        ASSERT_TRUE(result.ok()) << result.error();
        settle();
    }
    // The gesture has already been made when its result arrives here as the argument. What remains
    // is to let its sends, saves and status text finish before the test looks at them.
    void act(const sim::ui::OperatorResult& result) {
        ASSERT_TRUE(result.ok()) << result.error();
        settle();
    }
    std::u16string optionsStatus() { return op.text(IDC_CODE_OPTIONS_STATUS); }
    ParameterSends sentSince(std::size_t from) {
        return testing::parameterSends(handheld().serialLine()->trace(), from);
    }
    // Takes the value as a function of the control, so the table's fields can all be given a value
    // that suits their kind.
    void setPlainControls(std::uint8_t (*value)(const PlainControl&)) {
        for (const PlainControl& c : plainControls()) {
            setSetting(c.field, value(c));
        }
    }
    // What the control shows, as text: a box's check, a list's selection, a length's number.
    std::u16string shown(const PlainControl& c) {
        switch (c.kind) {
            case Kind::Box:
                return decimal(op.check(static_cast<std::uint32_t>(c.id)));
            case Kind::List:
                return decimal(op.selection(static_cast<std::uint32_t>(c.id)));
            case Kind::Length:
                return op.text(static_cast<std::uint32_t>(c.id));
        }
        return u"";
    }
};

// Each control goes through the same steps: it shows its base value, gets a single gesture, and
// then the parameter sent, the engine, the file, the screen and the status line must all agree on
// the new value.
TEST_F(CodeOptionPagesTest, EveryPlainControlSendsItsParameterAtOnceAndKeepsItsByte) {
    setPlainControls(&baseValue);
    openOptions();
    // Matches no tab, so the first control selects its page as well, even though that page is tab
    // 0.
    int tab = -1;
    for (const PlainControl& c : plainControls()) {
        SCOPED_TRACE(c.id);
        if (c.tab != tab) {
            tab = c.tab;
            optionsTab(tab);
        }
        const auto id = static_cast<std::uint32_t>(c.id);
        // If the starting value were wrong, the single step below would not lead to the expected
        // one, so the test stops here.
        ASSERT_EQ(shown(c), decimal(baseValue(c)));
        std::uint8_t expected = 0;
        const std::size_t before = packets();
        switch (c.kind) {
            case Kind::Box:
                EXPECT_EQ(op.text(id), c.label);
                act(op.click(id));
                expected = 1;
                break;
            case Kind::List:
                EXPECT_EQ(op.items(id), c.items);
                // The last item is the largest byte the list can store. The supplements list with
                // its nine items sends 8, and a three-item preamble list sends 2.
                act(op.choose(id, static_cast<int>(c.items.size()) - 1));
                expected = static_cast<std::uint8_t>(c.items.size() - 1);
                break;
            case Kind::Length:
                // The arrow belongs to the up-down control, whose id is one above the number
                // field's. One click takes the length from 10 to 11.
                act(op.arrow(id + 1, sim::ui::Arrow::Up));
                expected = kBaseLength + 1;
                break;
        }
        // The whole list of sends is compared, so a second send, or one for a neighbouring
        // control, fails as well.
        EXPECT_EQ(sentSince(before), (ParameterSends{{c.parameter, expected}}));
        EXPECT_EQ(engine().parameter(c.parameter), expected);
        EXPECT_EQ(saved(c.field), expected);
        EXPECT_EQ(shown(c), decimal(expected));
        EXPECT_EQ(optionsStatus(), u"Settings Updated.");
    }
}

TEST_F(CodeOptionPagesTest, GroupTitlesAndScrollBarsAreAsThePagesDrawThem) {
    // Centre sets both alignment bits and left only one of them. The masked value is therefore
    // compared as a whole, since testing the left bit alone would take a centred title for a left
    // one.
    constexpr std::uint32_t kAlignment = 0x0300;
    constexpr std::uint32_t kLeft = 0x0100;
    // A group box by its title and the alignment of the title.
    using Group = std::pair<std::u16string, std::uint32_t>;
    // One row for each tab, with the titles in the order of the page's child windows. The empty
    // row says that the first UPC/EAN page has no group box at all.
    const std::vector<std::vector<Group>> groups = {
        {{u"Code 39", kLeft}},
        {{u"Code 128", platform::kBsCenter},
         {u"Code 93", platform::kBsCenter},
         {u"Discrete 2 of 5", platform::kBsCenter}},
        {},
        {{u"Decode", platform::kBsCenter}, {u"Convert", platform::kBsCenter}},
        {{u"Interleaved 2 of 5", platform::kBsCenter}, {u"GS1 DataBar", platform::kBsCenter}},
        {{u"MSI Plessey", kLeft}},
        {{u"Codabar", platform::kBsCenter}, {u"Code11", platform::kBsCenter}},
        {{u"Matrix 2 of 5", kLeft}},
    };
    openOptions();
    const auto tabs = op.control(IDC_CODE_OPTIONS_TABS);
    ASSERT_TRUE(tabs.has_value());
    // The pages all exist as soon as the sheet opens, one child window for each tab, so they can
    // be read without selecting them.
    ASSERT_EQ(tabs->children.size(), groups.size());
    for (std::size_t page = 0; page < groups.size(); ++page) {
        SCOPED_TRACE(page);
        std::vector<Group> found;
        const auto pageState = op.window(tabs->children[page]);
        ASSERT_TRUE(pageState.has_value());
        for (const platform::Hwnd child : pageState->children) {
            const auto state = op.window(child);
            if (state->kind == "groupbox") {
                found.push_back({state->text, state->style & kAlignment});
            }
        }
        // Compares count, order, title and alignment together, so an extra group box fails just
        // like a missing one.
        EXPECT_TRUE(found == groups[page]);
    }
    // Only the two UPC/EAN 2 lists scroll.
    for (const int id : {2301, 2305, 2307, 2309, 2401, 2402, 2503, 2603, 2605, 2711}) {
        SCOPED_TRACE(id);
        const auto state = op.control(static_cast<std::uint32_t>(id));
        ASSERT_TRUE(state.has_value());
        // Compares two truths, so it fails when a scroll bar is missing from the two long lists
        // and also when one turns up on any of the others.
        EXPECT_EQ((state->style & platform::kWsVScroll) != 0, id == 2401 || id == 2402);
    }
}

TEST_F(CodeOptionPagesTest, EverySetLengthLabelIsRightAligned) {
    // For static text, left, centre and right are the values 0, 1 and 2 rather than separate
    // flags, so the low bits are masked and compared as a number.
    constexpr std::uint32_t kAlignment = 0x0003;
    // The labels of each page, in the order of the tabs.
    const std::size_t labels[] = {1, 3, 0, 0, 1, 1, 2, 1};
    openOptions();
    const auto tabs = op.control(IDC_CODE_OPTIONS_TABS);
    ASSERT_TRUE(tabs.has_value());
    ASSERT_EQ(tabs->children.size(), std::size(labels));
    for (std::size_t page = 0; page < std::size(labels); ++page) {
        SCOPED_TRACE(page);
        std::size_t found = 0;
        const auto pageState = op.window(tabs->children[page]);
        ASSERT_TRUE(pageState.has_value());
        for (const platform::Hwnd child : pageState->children) {
            const auto state = op.window(child);
            if (state->kind == "static" && state->text == u"Set Length") {
                ++found;
                EXPECT_EQ(state->style & kAlignment, platform::kSsRight);
            }
        }
        // There is one label for each pair of lengths on the page. The Code 128 page has six
        // length fields in plainControls() and so three labels, and the Codabar page has four and
        // so two.
        EXPECT_EQ(found, labels[page]);
    }
}

// --- Lengths at and within their limits ---

struct LengthCase {
    std::uint8_t stored;
    sim::ui::Arrow arrow;
    int clicks;
    // The values in the order they go out, one for each click that changes something. It is
    // shorter than the number of clicks when a limit is reached.
    std::vector<std::uint8_t> sent;
    std::u16string shownAfter;
};

class CodeOptionLengthTest : public CodeOptionPagesTest,
                             public ::testing::WithParamInterface<LengthCase> {};

// Uses the first Code 39 length to stand for all of them. Its number field is 2101 and its up-down
// 2102.
TEST_P(CodeOptionLengthTest, EachArrowSendsOneStepWithinZeroTo99) {
    const LengthCase c = GetParam();
    setSetting(settings::code39Length1, c.stored);
    openOptions();
    ASSERT_EQ(op.text(2101), decimal(c.stored));
    const std::size_t before = packets();
    for (int i = 0; i < c.clicks; ++i) {
        // Settles after each click, so that every step is sent on its own before the next click
        // arrives.
        act(op.arrow(2102, c.arrow));
    }
    ParameterSends expected;
    for (const std::uint8_t value : c.sent) {
        expected.push_back({0x12, value});
    }
    EXPECT_EQ(sentSince(before), expected);
    EXPECT_EQ(op.text(2101), c.shownAfter);
    // The file holds the last value sent, or still the stored one when every click was stopped at
    // a limit.
    EXPECT_EQ(saved(settings::code39Length1), c.sent.empty() ? c.stored : c.sent.back());
    // Nothing sent, nothing reported: the line stays as the first page left it.
    EXPECT_EQ(optionsStatus(), c.sent.empty() ? u"" : u"Settings Updated.");
}

// The first two cases push against a limit and send nothing. Five clicks from 10 must send each
// step from 11 to 15, not just the end. From 1, the first click down sends 0 and the second is
// stopped, and 98 meets the upper limit in the same way.
INSTANTIATE_TEST_SUITE_P(
    Limits, CodeOptionLengthTest,
    ::testing::Values(LengthCase{0, sim::ui::Arrow::Down, 1, {}, u"0"},
                      LengthCase{99, sim::ui::Arrow::Up, 1, {}, u"99"},
                      LengthCase{10, sim::ui::Arrow::Up, 5, {11, 12, 13, 14, 15}, u"15"},
                      LengthCase{1, sim::ui::Arrow::Down, 2, {0}, u"0"},
                      LengthCase{98, sim::ui::Arrow::Up, 2, {99}, u"99"}));

// --- The redundancy list: value = index + 2 ---

struct RedundancyCase {
    std::uint8_t stored;
    // The stored byte less two, or -1 when that is not an index of the list.
    int shownSelection;
    int choice;
    // Empty when the chosen item is the one the list already stood on, which must send nothing.
    std::optional<std::uint8_t> sent;
};

class RedundancyListTest : public CodeOptionPagesTest,
                           public ::testing::WithParamInterface<RedundancyCase> {};

// Follows one choice from the stored byte to the wire. A stored 5 shows as index 3, and choosing
// index 28 sends 30.
TEST_P(RedundancyListTest, AChoiceSendsItsIndexPlusTwoUnlessTheListStoodThere) {
    const RedundancyCase c = GetParam();
    setSetting(settings::upcEanSupplementRedundancy, c.stored);
    openOptions();
    optionsTab(kUpcEan2);
    std::vector<std::u16string> items;
    // Gives 29 items, so the indexes run from 0 for the value 2 up to 28 for the value 30.
    for (int value = 2; value <= 30; ++value) {
        items.push_back(decimal(value));
    }
    EXPECT_EQ(op.items(kRedundancy), items);
    ASSERT_EQ(op.selection(kRedundancy), c.shownSelection);

    const std::size_t before = packets();
    // Choosing the selected item again is still a gesture the page receives, so sending nothing is
    // the page's own decision.
    act(op.choose(kRedundancy, c.choice));
    if (c.sent) {
        EXPECT_EQ(sentSince(before), (ParameterSends{{0x50, *c.sent}}));
        EXPECT_EQ(engine().parameter(0x50), *c.sent);
        EXPECT_EQ(saved(settings::upcEanSupplementRedundancy), *c.sent);
        EXPECT_EQ(optionsStatus(), u"Settings Updated.");
    } else {
        EXPECT_EQ(sentSince(before), ParameterSends{});
        EXPECT_EQ(saved(settings::upcEanSupplementRedundancy), c.stored);
    }
}

// Index 3 chosen over a stored 5 is the item already there. A stored 31 would be index 29, one
// past the end, and 0 and 1 would fall below the first item. All three must show no selection at
// all, so that even the first or last item counts as a change.
INSTANTIATE_TEST_SUITE_P(
    Values, RedundancyListTest,
    ::testing::Values(RedundancyCase{5, 3, 28, 30}, RedundancyCase{5, 3, 0, 2},
                      RedundancyCase{5, 3, 3, std::nullopt},
                      // Bytes outside 2..30 select nothing, and any choice then sends.
                      RedundancyCase{0, -1, 0, 2}, RedundancyCase{1, -1, 0, 2},
                      RedundancyCase{31, -1, 28, 30}));

// --- The Interleaved 2 of 5 check digit and EAN-13 conversion ---

struct CouplingCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::uint8_t transmit;
    std::uint8_t convert;
    int clicked;
    // The order counts: the clicked box's parameter goes out first, then that of the box it pulls
    // along.
    ParameterSends sent;
    std::uint8_t transmitAfter;
    std::uint8_t convertAfter;
};

class InterleavedCouplingTest : public CodeOptionPagesTest,
                                public ::testing::WithParamInterface<CouplingCase> {};

// The rule is that conversion is never on while transmission is off. A click that would break it
// also changes the other box, and any other click changes only its own.
TEST_P(InterleavedCouplingTest, ConvertingNeedsTheCheckDigitTransmitted) {
    const CouplingCase c = GetParam();
    setSetting(settings::interleaved2of5TransmitCheckDigit, c.transmit);
    setSetting(settings::interleaved2of5ToEan13, c.convert);
    openOptions();
    optionsTab(kInterleaved);
    ASSERT_EQ(op.text(kTransmitBox), u"Transmit Interleaved 2 of 5 Check Digit");
    ASSERT_EQ(op.text(kConvertBox), u"Convert Interleaved 2 of 5 to EAN 13");
    ASSERT_EQ(op.check(kTransmitBox), c.transmit);
    ASSERT_EQ(op.check(kConvertBox), c.convert);

    const std::size_t before = packets();
    act(op.click(static_cast<std::uint32_t>(c.clicked)));

    EXPECT_EQ(sentSince(before), c.sent);
    EXPECT_EQ(op.check(kTransmitBox), c.transmitAfter);
    EXPECT_EQ(op.check(kConvertBox), c.convertAfter);
    EXPECT_EQ(saved(settings::interleaved2of5TransmitCheckDigit), c.transmitAfter);
    EXPECT_EQ(saved(settings::interleaved2of5ToEan13), c.convertAfter);
    // Both parameters are checked even when only one was sent. In ConversionOffLeavesTransmission
    // only 0x52 goes out, yet 0x2C must read 1, so the engine has to hold the stored value before
    // the click.
    EXPECT_EQ(engine().parameter(0x2C), c.transmitAfter);
    EXPECT_EQ(engine().parameter(0x52), c.convertAfter);
    EXPECT_EQ(optionsStatus(), u"Settings Updated.");
}

// No case starts or ends with transmission 0 and conversion 1. From that follow the two cases with
// two sends: conversion switched on from 0, 0 has to bring transmission with it, and transmission
// switched off from 1, 1 has to take conversion along. The other three already keep the rule with
// one change.
INSTANTIATE_TEST_SUITE_P(
    BothWays, InterleavedCouplingTest,
    ::testing::Values(
        CouplingCase{
            "ConversionOnTurnsTransmissionOn", 0, 0, kConvertBox, {{0x52, 1}, {0x2C, 1}}, 1, 1},
        CouplingCase{
            "TransmissionOffTurnsConversionOff", 1, 1, kTransmitBox, {{0x2C, 0}, {0x52, 0}}, 0, 0},
        CouplingCase{"ConversionOffLeavesTransmission", 1, 1, kConvertBox, {{0x52, 0}}, 1, 0},
        CouplingCase{"TransmissionOnLeavesConversion", 0, 0, kTransmitBox, {{0x2C, 1}}, 1, 0},
        CouplingCase{"ConversionOnWithTransmissionOn", 1, 0, kConvertBox, {{0x52, 1}}, 1, 1}),
    [](const ::testing::TestParamInfo<CouplingCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

// The coupled sends run one after the other and stop at the first failure. Since a refused change
// is kept, this is where conversion can be left on with transmission off.
TEST_F(CodeOptionPagesTest, ARefusedFirstCoupledSendLeavesTheOtherBoxAlone) {
    setSetting(settings::interleaved2of5TransmitCheckDigit, 0);
    setSetting(settings::interleaved2of5ToEan13, 0);
    openOptions();
    optionsTab(kInterleaved);
    // Switched on only after the sheet is open, so that starting up and opening the pages still
    // get their commands accepted.
    engine().faults().nakCommands = sim::hw::EngineFaults::kAlways;
    // Emptied so that the check below sees only the beep of this click. It then also proves that
    // there was just one.
    handheld().windows().beeps().clear();
    const std::size_t before = packets();

    act(op.click(kConvertBox));

    EXPECT_EQ(optionsStatus(), u"Failed to update settings.");
    EXPECT_EQ(handheld().windows().beeps().types(),
              std::vector<std::uint32_t>{platform::kMbIconExclamation});
    EXPECT_EQ(op.check(kConvertBox), 1);
    EXPECT_EQ(op.check(kTransmitBox), 0);
    EXPECT_EQ(saved(settings::interleaved2of5ToEan13), 1);
    EXPECT_EQ(saved(settings::interleaved2of5TransmitCheckDigit), 0);
    // How many times the refused command went out is left open, since it may be tried again. What
    // matters is that none of the sends is for the transmission parameter 0x2C.
    for (const ParameterSend& send : sentSince(before)) {
        EXPECT_EQ(send, (ParameterSend{0x52, 1}));
    }
}

// --- Busy and refused changes ---

TEST_F(CodeOptionPagesTest, ABusyEngineTakesEveryKindOfControlBack) {
    using Action = std::function<sim::ui::OperatorResult(sim::ui::Operator&)>;
    using Reading = std::function<std::u16string(sim::ui::Operator&)>;
    // Puts both boxes into one text, such as "11", so a case also notices when the box that was
    // not clicked changes.
    const Reading coupledChecks = [](sim::ui::Operator& o) {
        return decimal(o.check(kTransmitBox)) + decimal(o.check(kConvertBox));
    };
    struct Case {
        const char* name;
        int tab;
        Action action;
        Reading reading;
        // The same action once the scan is over: what it sends shows the byte (and the
        // redundancy list's cache) were put back.
        ParameterSends sentAfter;
    };
    // The values to send follow from the settings below. The length goes from 10 to 11, where a
    // step left over from the busy try would make it 12. Redundancy index 10 sends 12, and would
    // send nothing if the list still remembered the refused choice.
    const Case cases[] = {
        {"box",
         kCode39,
         [](sim::ui::Operator& o) { return o.click(2103); },
         [](sim::ui::Operator& o) { return decimal(o.check(2103)); },
         {{0x56, 1}}},
        {"list",
         kUpcEan1,
         [](sim::ui::Operator& o) { return o.choose(2301, 2); },
         [](sim::ui::Operator& o) { return decimal(o.selection(2301)); },
         {{0x4D, 2}}},
        {"length",
         kCode39,
         [](sim::ui::Operator& o) { return o.arrow(2102, sim::ui::Arrow::Up); },
         [](sim::ui::Operator& o) { return o.text(2101); },
         {{0x12, kBaseLength + 1}}},
        {"redundancy",
         kUpcEan2,
         [](sim::ui::Operator& o) { return o.choose(kRedundancy, 10); },
         [](sim::ui::Operator& o) { return decimal(o.selection(kRedundancy)); },
         {{0x50, 12}}},
        {"coupled conversion",
         kInterleaved,
         [](sim::ui::Operator& o) { return o.click(kConvertBox); },
         coupledChecks,
         {{0x52, 0}}},
        {"coupled transmission",
         kInterleaved,
         [](sim::ui::Operator& o) { return o.click(kTransmitBox); },
         coupledChecks,
         {{0x2C, 0}}},
    };
    setSetting(settings::code39ToCode32, 0);
    setSetting(settings::upcEanSecurityLevel, 0);
    setSetting(settings::code39Length1, kBaseLength);
    setSetting(settings::upcEanSupplementRedundancy, 5);
    // Both boxes start checked. Clicking the conversion box then sends only its own 0, which
    // leaves 1, 0 for the last case. The order of those two cases matters: with conversion already
    // off, switching transmission off sends one parameter and not two.
    setSetting(settings::interleaved2of5TransmitCheckDigit, 1);
    setSetting(settings::interleaved2of5ToEan13, 1);
    openOptions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        optionsTab(c.tab);
        // Read again for each case, because the second half of the case before has changed the
        // file.
        const Bytes before = file(u"LastUser.cfg");
        const std::u16string shownBefore = c.reading(op);
        holdTheEngine();
        // Counted after the engine is held, so that traffic from starting the scan is not taken
        // for a send by the control.
        const std::size_t packetsBefore = packets();
        handheld().windows().beeps().clear();
        // Does not go through act(), whose settle() would wait until the scan is over and the
        // engine no longer busy.
        ASSERT_TRUE(c.action(op).ok());
        // Long enough for the page to answer the gesture, while the engine is still held.
        sim.runFor(testing::millis(100));
        EXPECT_EQ(optionsStatus(), u"Barcode Module is busy.");
        EXPECT_EQ(c.reading(op), shownBefore);
        EXPECT_EQ(handheld().windows().beeps().types(),
                  std::vector<std::uint32_t>{platform::kMbIconExclamation});
        EXPECT_EQ(packets(), packetsBefore);
        EXPECT_EQ(file(u"LastUser.cfg"), before);

        // Lets the scan run to its end. The new mark is taken only afterwards, so the scan's own
        // packets stay out of the comparison.
        settle();
        const std::size_t afterScan = packets();
        act(c.action(op));
        EXPECT_EQ(sentSince(afterScan), c.sentAfter);
    }
}

// The opposite of the busy case: here the change did go out, and although the engine refuses it,
// neither the screen nor the file goes back.
TEST_F(CodeOptionPagesTest, ARefusedChangeKeepsTheNewValueOnScreenAndInTheFile) {
    using Action = std::function<sim::ui::OperatorResult(sim::ui::Operator&)>;
    using Reading = std::function<std::u16string(sim::ui::Operator&)>;
    struct Case {
        const char* name;
        int tab;
        Action action;
        Reading reading;
        std::u16string shownAfter;
        Field field;
        std::uint8_t savedAfter;
    };
    // The length steps down from 10 to 9. The redundancy list shows index 28 but saves 30, which
    // is why the shown text and the saved byte are given separately.
    const Case cases[] = {
        {"box", kMatrix25, [](sim::ui::Operator& o) { return o.click(2806); },
         [](sim::ui::Operator& o) { return decimal(o.check(2806)); }, u"1",
         settings::matrix2of5CheckDigit, 1},
        {"list", kMsi, [](sim::ui::Operator& o) { return o.choose(2605, 1); },
         [](sim::ui::Operator& o) { return decimal(o.selection(2605)); }, u"1",
         settings::msiCheckDigitAlgorithm, 1},
        {"length", kCodabar,
         [](sim::ui::Operator& o) { return o.arrow(2708, sim::ui::Arrow::Down); },
         [](sim::ui::Operator& o) { return o.text(2707); }, u"9", settings::code11Length1, 9},
        {"redundancy", kUpcEan2, [](sim::ui::Operator& o) { return o.choose(kRedundancy, 28); },
         [](sim::ui::Operator& o) { return decimal(o.selection(kRedundancy)); }, u"28",
         settings::upcEanSupplementRedundancy, 30},
    };
    setSetting(settings::matrix2of5CheckDigit, 0);
    setSetting(settings::msiCheckDigitAlgorithm, 0);
    setSetting(settings::code11Length1, kBaseLength);
    setSetting(settings::upcEanSupplementRedundancy, 5);
    openOptions();
    // Stays on for all the cases, so each of them meets a refusal. The sheet is already open by
    // then.
    engine().faults().nakCommands = sim::hw::EngineFaults::kAlways;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        optionsTab(c.tab);
        // Emptied for each case, so that every refusal has to give exactly one beep of its own.
        handheld().windows().beeps().clear();
        act(c.action(op));
        EXPECT_EQ(optionsStatus(), u"Failed to update settings.");
        EXPECT_EQ(handheld().windows().beeps().types(),
                  std::vector<std::uint32_t>{platform::kMbIconExclamation});
        EXPECT_EQ(c.reading(op), c.shownAfter);
        EXPECT_EQ(saved(c.field), c.savedAfter);
    }
}

// --- A profile load shows the next time the sheet opens ---

TEST_F(CodeOptionPagesTest, TheSheetOpenedAfterAProfileLoadShowsTheLoadedValues) {
    // The base values are written first, and each one differs from what the profile brings, so a
    // control that missed the load would show it.
    setPlainControls(&baseValue);
    setSetting(settings::upcEanSupplementRedundancy, 2);
    setSetting(settings::interleaved2of5TransmitCheckDigit, 0);
    setSetting(settings::interleaved2of5ToEan13, 0);
    // The profile starts as a copy of LastUser.cfg, so it has the same layout and differs only in
    // the bytes set below.
    Bytes profile = file(u"LastUser.cfg");
    for (const PlainControl& c : plainControls()) {
        profile[c.field] = otherValue(c);
    }
    profile[settings::upcEanSupplementRedundancy] = 30;
    profile[settings::interleaved2of5TransmitCheckDigit] = 1;
    profile[settings::interleaved2of5ToEan13] = 1;
    writeFile(u"Profile1.cfg", profile);
    // The sheet is opened and closed once before the load, so it has already shown the old values.
    // Anything it kept from that first time would come out at the second opening.
    openOptions();
    ASSERT_TRUE(op.done().ok());
    settle();

    // Works on the setup sheet, which is why the options sheet had to be closed first.
    chooseTab(kProfilesTab);
    act(op.choose(IDC_PROFILE_LIST, 0));
    click(IDC_PROFILE_LOAD);
    // Without a successful load the comparisons below would mean nothing, so the test ends here if
    // the status line says otherwise.
    ASSERT_EQ(status(), u"Profile 1 loaded");
    reopenOptions();

    // The same walk as for the plain controls: -1 matches no tab, so the first page is selected
    // too.
    int tab = -1;
    for (const PlainControl& c : plainControls()) {
        SCOPED_TRACE(c.id);
        if (c.tab != tab) {
            tab = c.tab;
            optionsTab(tab);
        }
        EXPECT_EQ(shown(c), decimal(otherValue(c)));
    }
    optionsTab(kInterleaved);
    EXPECT_EQ(op.check(kTransmitBox), 1);
    EXPECT_EQ(op.check(kConvertBox), 1);
    optionsTab(kUpcEan2);
    // The loaded byte 30 less two. Before the load the byte was 2, which is index 0.
    EXPECT_EQ(op.selection(kRedundancy), 28);
    // The redundancy list's cache follows the loaded byte: its own item sends nothing.
    const std::size_t before = packets();
    // Had the list still remembered the value 2 from before the load, index 28 would look like a
    // change and send 30 to parameter 0x50.
    act(op.choose(kRedundancy, 28));
    EXPECT_EQ(sentSince(before), ParameterSends{});
}

}  // namespace
}  // namespace codewick::setup
