// The General page: each change goes to the engine at once and into LastUser.cfg, the scan
// time moves in tenths within its limits, aiming and pick list store 2 for "on", a busy
// engine puts every control back, and the controls follow the record after a profile load.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/controls.h"
#include "tests/codewick/setup/setup_rig.h"

namespace codewick::setup {
namespace {

using testing::Bytes;

// These tests operate the page's spin arrows, boxes and lists and compare the display with the
// engine's parameters and the saved bytes. The controls store their state differently: the scan
// time as a count of tenths, the lists as index plus one, and aiming as 0 or 2. Tests that need a
// particular record or profile write it before opening the page, and a packet count taken before
// an action shows whether it sent anything.
constexpr int kGeneralTab = 2;
constexpr std::uint16_t kScanTime = 0x88;
constexpr std::uint16_t kAiming = 0xF032;
constexpr std::uint16_t kBrightness = 0xF19D;
constexpr std::uint16_t kReadLevel = 0x4E;

class GeneralPageTest : public testing::SetupTest {
public:
    void openPage() {
        startWithSheet();
        chooseTab(kGeneralTab);
    }
    // The assertion returns from this helper only, not from the test, so after a failed arrow the
    // caller's checks still run. Settling lets the change reach the engine before they do.
    void arrow(sim::ui::Arrow direction) {
        const auto result = op.arrow(IDC_GENERAL_SCAN_SPIN, direction);
        ASSERT_TRUE(result.ok()) << result.error();
        settle();
    }
};

// The stored and expected values are tenths, so 30 is shown as "3.0". A case whose two values are
// equal stands at a limit, and the test then expects no packet.
struct ScanTimeCase {
    std::uint8_t stored;
    sim::ui::Arrow arrow;
    std::uint8_t expected;
    std::u16string shownBefore;
    std::u16string shownAfter;
};

class GeneralScanTimeTest : public GeneralPageTest,
                            public ::testing::WithParamInterface<ScanTimeCase> {};

TEST_P(GeneralScanTimeTest, ArrowsMoveTheScanTimeInTenthsWithinItsLimits) {
    const ScanTimeCase c = GetParam();
    setSetting(settings::scanTime, c.stored);
    openPage();
    // The text is checked before the arrow too, so a case at a limit proves that the value was
    // shown and stayed.
    ASSERT_EQ(op.text(IDC_GENERAL_SCAN_TIME), c.shownBefore);
    const std::size_t before = packets();

    arrow(c.arrow);

    EXPECT_EQ(op.text(IDC_GENERAL_SCAN_TIME), c.shownAfter);
    EXPECT_EQ(saved(settings::scanTime), c.expected);
    EXPECT_EQ(engine().parameter(kScanTime), c.expected);
    if (c.expected == c.stored) {
        EXPECT_EQ(packets(), before);  // at a limit nothing goes out
    } else {
        EXPECT_EQ(status(), u"Settings Updated.");
    }
}

// The limits are 5 and 99. Going from 98 to 99 shows that the top value can be reached, and
// another step up stays there; 10 to 9 checks that the leading zero is kept, as "0.9".
INSTANTIATE_TEST_SUITE_P(
    Limits, GeneralScanTimeTest,
    ::testing::Values(ScanTimeCase{30, sim::ui::Arrow::Up, 31, u"3.0", u"3.1"},
                      ScanTimeCase{10, sim::ui::Arrow::Down, 9, u"1.0", u"0.9"},
                      ScanTimeCase{98, sim::ui::Arrow::Up, 99, u"9.8", u"9.9"},
                      ScanTimeCase{99, sim::ui::Arrow::Up, 99, u"9.9", u"9.9"},
                      ScanTimeCase{5, sim::ui::Arrow::Down, 5, u"0.5", u"0.5"}));

TEST_F(GeneralPageTest, AimingStoredAsOneShowsCheckedAndTogglesBetweenZeroAndTwo) {
    // A stored 1 counts as on, although the page writes 2 for it. The clicks therefore take the
    // byte from 1 to 0 and then to 2, not back to 1.
    setSetting(settings::aimingPattern, 1);
    openPage();
    ASSERT_EQ(op.check(IDC_GENERAL_AIMING), 1);

    click(IDC_GENERAL_AIMING);
    EXPECT_EQ(engine().parameter(kAiming), 0);
    EXPECT_EQ(saved(settings::aimingPattern), 0);

    click(IDC_GENERAL_AIMING);
    EXPECT_EQ(op.check(IDC_GENERAL_AIMING), 1);
    EXPECT_EQ(engine().parameter(kAiming), 2);
    EXPECT_EQ(saved(settings::aimingPattern), 2);
    EXPECT_EQ(status(), u"Settings Updated.");
}

TEST_F(GeneralPageTest, ListsSendTheValueOneAboveTheIndex) {
    openPage();
    EXPECT_EQ(op.items(IDC_GENERAL_READ_LEVEL),
              (std::vector<std::u16string>{u"1", u"2", u"3", u"4"}));
    // Ten entries stand for the values 1 to 10, so the last index, 9, means 10.
    EXPECT_EQ(op.items(IDC_GENERAL_BRIGHTNESS).size(), 10u);

    // Index 3 is the entry "4", and 4 is what the engine and the file should hold.
    choose(IDC_GENERAL_READ_LEVEL, 3);
    EXPECT_EQ(engine().parameter(kReadLevel), 4);
    EXPECT_EQ(saved(settings::consecutiveReadLevel), 4);

    // The choice already shown sends nothing.
    const std::size_t before = packets();
    choose(IDC_GENERAL_READ_LEVEL, 3);
    EXPECT_EQ(packets(), before);
}

TEST_F(GeneralPageTest, ABrightnessOutOfRangeShowsNoChoiceAndAnyChoiceSends) {
    // The lowest brightness on offer is 1, at index 0, so a stored 0 has no entry to select.
    setSetting(settings::illuminationBrightness, 0);
    openPage();
    ASSERT_EQ(op.selection(IDC_GENERAL_BRIGHTNESS), -1);

    choose(IDC_GENERAL_BRIGHTNESS, 9);
    EXPECT_EQ(engine().parameter(kBrightness), 10);
    EXPECT_EQ(saved(settings::illuminationBrightness), 10);
    EXPECT_EQ(status(), u"Settings Updated.");
}

TEST_F(GeneralPageTest, ABusyEngineTakesEveryControlBack) {
    using Reading = std::function<int(sim::ui::Operator&)>;
    // Each case pairs an operation with a way to read its control back as a number, so that one
    // loop can compare boxes, lists and the scan time text alike.
    struct Case {
        const char* name;
        std::function<sim::ui::OperatorResult(sim::ui::Operator&)> action;
        Reading reading;
    };
    const Case cases[] = {
        {"aiming", [](sim::ui::Operator& o) { return o.click(IDC_GENERAL_AIMING); },
         [](sim::ui::Operator& o) { return o.check(IDC_GENERAL_AIMING); }},
        {"illumination", [](sim::ui::Operator& o) { return o.click(IDC_GENERAL_ILLUMINATION); },
         [](sim::ui::Operator& o) { return o.check(IDC_GENERAL_ILLUMINATION); }},
        {"brightness", [](sim::ui::Operator& o) { return o.choose(IDC_GENERAL_BRIGHTNESS, 2); },
         [](sim::ui::Operator& o) { return o.selection(IDC_GENERAL_BRIGHTNESS); }},
        {"read level", [](sim::ui::Operator& o) { return o.choose(IDC_GENERAL_READ_LEVEL, 2); },
         [](sim::ui::Operator& o) { return o.selection(IDC_GENERAL_READ_LEVEL); }},
        {"scan time",
         [](sim::ui::Operator& o) { return o.arrow(IDC_GENERAL_SCAN_SPIN, sim::ui::Arrow::Up); },
         [](sim::ui::Operator& o) {
             // The text is reduced to yes or no: 1 while "3.0" is shown. An arrow step that was
             // not taken back would show "3.1" and read as 0.
             return static_cast<int>(o.text(IDC_GENERAL_SCAN_TIME) == u"3.0");
         }},
    };
    openPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This ends the scan held by the previous round, so that the file and the control are read
        // in a quiet state before the engine is held again.
        settle();
        const Bytes before = file(u"LastUser.cfg");
        const int shown = c.reading(op);
        holdTheEngine();
        const std::size_t packetsBefore = packets();
        // Earlier beeps are dropped so that the check below sees exactly the one warning from this
        // action.
        handheld().windows().beeps().clear();
        const auto result = c.action(op);
        ASSERT_TRUE(result.ok()) << result.error();
        // The time is kept short on purpose: the page must answer while the engine is still held,
        // before the scan can finish.
        sim.runFor(testing::millis(100));
        EXPECT_EQ(status(), u"Barcode Module is busy.");
        EXPECT_EQ(c.reading(op), shown);
        EXPECT_EQ(handheld().windows().beeps().types(),
                  std::vector<std::uint32_t>{platform::kMbIconExclamation});
        EXPECT_EQ(packets(), packetsBefore);
        EXPECT_EQ(file(u"LastUser.cfg"), before);
    }
    // Once the scan is over the same choice goes through: the caches were put back too.
    settle();
    // This repeats a choice that was turned down in the loop. Had the page kept it as the current
    // value, nothing would go out; index 2 should now give the engine 3.
    choose(IDC_GENERAL_READ_LEVEL, 2);
    EXPECT_EQ(engine().parameter(kReadLevel), 3);
}

TEST_F(GeneralPageTest, AProfileLoadShowsTheLoadedScanOptions) {
    // The profile is the default file with five bytes changed, written before the page opens so
    // that it can be loaded later.
    Bytes profile = file(u"defaults.cfg");
    profile[settings::scanTime] = 55;
    profile[settings::aimingPattern] = 0;
    profile[settings::pickListMode] = 2;
    profile[settings::illuminationBrightness] = 4;
    profile[settings::consecutiveReadLevel] = 2;
    writeFile(u"Profile1.cfg", profile);
    openPage();
    // The page must start from other values than the profile's, or the checks after the load would
    // prove nothing.
    ASSERT_EQ(op.text(IDC_GENERAL_SCAN_TIME), u"3.0");

    chooseTab(7);
    choose(IDC_PROFILE_LIST, 0);
    click(IDC_PROFILE_LOAD);
    // The load happens on the profile tab, so the test comes back here before it reads the
    // controls.
    chooseTab(kGeneralTab);

    // The loaded bytes pass through each control's own conversion: 55 is shown as "5.5",
    // brightness 4 is index 3, read level 2 is index 1, and a pick list byte of 2 is a checked
    // box.
    EXPECT_EQ(op.text(IDC_GENERAL_SCAN_TIME), u"5.5");
    EXPECT_EQ(op.check(IDC_GENERAL_AIMING), 0);
    EXPECT_EQ(op.check(IDC_GENERAL_PICK_LIST), 1);
    EXPECT_EQ(op.selection(IDC_GENERAL_BRIGHTNESS), 3);
    EXPECT_EQ(op.selection(IDC_GENERAL_READ_LEVEL), 1);
    // The caches follow: choosing what the list now shows sends nothing.
    const std::size_t before = packets();
    choose(IDC_GENERAL_READ_LEVEL, 1);
    EXPECT_EQ(packets(), before);
}

TEST_F(GeneralPageTest, TheHelpOpensWithItsTextsAndDoneClosesIt) {
    openPage();
    click(IDC_GENERAL_HELP);
    // The help window is found as the one in front after the click, and its handle is kept for the
    // check that it has closed.
    const platform::Hwnd help = op.foreground();
    const auto state = op.window(help);
    // This has to be an assertion that stops the test, because the lines below read through the
    // optional.
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->text, u"Code Types requiring multiple reads:");
    std::vector<std::u16string> texts;
    for (const platform::Hwnd child : state->children) {
        texts.push_back(op.window(child)->text);
    }
    // The window texts keep the template's doubled ampersand; drawing shows it as one.
    const std::vector<std::u16string> expected = {
        u"Pick List Mode",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): long texts are split over two lines.
        u"Picklist mode enables the bar code scanner to decode only bar codes aligned under the "
        u"center of the laser aiming pattern.",
        u"Consecutive read levels before being decoded:",
        u"1  -",
        u"Codabar, MSI, Discrete 2 of 5, && Interleaved 2 of 5 need two consecutive reads - The "
        u"rest only one.",
        u"2  -",
        u"All code types must have two consecutive reads.",
        u"3  -",
        u"Codabar, MSI, Discrete 2 of 5, && Interleaved 2 of 5 need three consecutive reads - The "
        u"rest only twice.",
        u"4  -",
        u"All code types must have three consecutive reads.",
    };
    // The whole list is compared in order, so a missing, added or moved text fails as well as a
    // changed one.
    EXPECT_EQ(texts, expected);

    const auto result = op.done();
    ASSERT_TRUE(result.ok()) << result.error();
    settle();
    // Once Done has been handled, the kept handle must no longer lead to a window.
    EXPECT_FALSE(op.window(help).has_value());
}

}  // namespace
}  // namespace codewick::setup
