// The User page: picking a key re-binds the scan button, the boxes and trigger radio buttons
// store their bytes, every change rewrites LastUser.cfg and nothing goes to the engine; the
// controls follow the record on opening and after a profile load.
#include <gtest/gtest.h>

#include <array>

#include "sim/registry/registry_store.h"
#include "tests/codewick/setup/setup_rig.h"

namespace codewick::setup {
namespace {

using testing::Bytes;

// Indexed by key number, which lets radioChecks() be compared with a list that has a 1 at the
// bound key.
constexpr std::array<int, 4> kRadios = {IDC_USER_KEY0_RADIO, IDC_USER_KEY1_RADIO,
                                        IDC_USER_KEY2_RADIO, IDC_USER_KEY3_RADIO};

class UserPageTest : public testing::SetupTest {
public:
    // The User page is tab 0, shown when the sheet opens.
    void openPage() { startWithSheet(); }
    // An absent value comes back as 99, which is none of the keys 0 to 3, so a missing binding
    // fails the comparison instead of passing for key 0.
    std::uint32_t currentScanKey() {
        return handheld()
            .registry()
            .getDword(sim::registry::RegistryRoot::kCurrentUser,
                      u"ControlPanel\\Keybd\\PressRelease", u"CurrentScanKey")
            .value_or(99);
    }
    std::vector<int> radioChecks() {
        std::vector<int> checks;
        for (int radio : kRadios) {
            checks.push_back(op.check(static_cast<std::uint32_t>(radio)));
        }
        return checks;
    }
    // A change that only rewrote `field` to `value` in LastUser.cfg, with nothing on the wire.
    void expectStoredQuietly(const Bytes& before, std::size_t packetsBefore, settings::Field field,
                             std::uint8_t value) {
        // The whole file is compared, so a change to any other byte fails too. Both `before` and
        // `packetsBefore` must be taken after the page has opened and just before the click, or
        // the start-up's own traffic would count against it.
        Bytes expected = before;
        expected[field] = value;
        EXPECT_EQ(file(u"LastUser.cfg"), expected);
        EXPECT_EQ(packets(), packetsBefore);
        EXPECT_EQ(status(), u"Settings Updated.");
    }
};

// One way of picking a key: the control that is clicked and the key number it must store.
struct KeyPick {
    int control;
    std::uint8_t key;
};

class UserPageKeyTest : public UserPageTest, public ::testing::WithParamInterface<KeyPick> {};

TEST_P(UserPageKeyTest, PickingAKeyRebindsItAndRewritesTheFileWithNothingSent) {
    const KeyPick pick = GetParam();
    // Start from another key, so the pick has something to change.
    const auto former = static_cast<std::uint8_t>((pick.key + 1) % 4);
    // Key 0 starts from 1, key 3 from (3 + 1) % 4 = 0. It is stored before the page opens because
    // the start-up binds the key it finds in the record; the assertion after opening confirms
    // that.
    setSetting(settings::scanButton, former);
    openPage();
    ASSERT_EQ(currentScanKey(), former);
    const Bytes before = file(u"LastUser.cfg");
    const std::size_t packetsBefore = packets();

    click(static_cast<std::uint32_t>(pick.control));

    EXPECT_EQ(currentScanKey(), pick.key);
    // Exactly one radio button may be checked afterwards, also when the click was on the icon and
    // not on the radio button itself.
    std::vector<int> expected(4, 0);
    expected[pick.key] = 1;
    EXPECT_EQ(radioChecks(), expected);
    expectStoredQuietly(before, packetsBefore, settings::scanButton, pick.key);
}

// Each key is picked once by its icon and once by its radio button, and both ways must have the
// same result.
INSTANTIATE_TEST_SUITE_P(
    IconsAndRadios, UserPageKeyTest,
    ::testing::Values(KeyPick{IDC_USER_KEY0_ICON, 0}, KeyPick{IDC_USER_KEY1_ICON, 1},
                      KeyPick{IDC_USER_KEY2_ICON, 2}, KeyPick{IDC_USER_KEY3_ICON, 3},
                      KeyPick{IDC_USER_KEY0_RADIO, 0}, KeyPick{IDC_USER_KEY1_RADIO, 1},
                      KeyPick{IDC_USER_KEY2_RADIO, 2}, KeyPick{IDC_USER_KEY3_RADIO, 3}));

struct BoxCase {
    int box;
    settings::Field field;
};

class UserPageBoxTest : public UserPageTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(UserPageBoxTest, EachClickStoresTheCheckStateWithNothingSent) {
    const BoxCase box = GetParam();
    // Set explicitly, so that the first click clears the box whatever the factory record holds.
    setSetting(box.field, 1);
    openPage();
    const auto id = static_cast<std::uint32_t>(box.box);
    ASSERT_EQ(op.check(id), 1);

    Bytes before = file(u"LastUser.cfg");
    std::size_t packetsBefore = packets();
    click(id);
    EXPECT_EQ(op.check(id), 0);
    expectStoredQuietly(before, packetsBefore, box.field, 0);

    // Taken afresh so that the second check covers the second click alone: the file now holds 0
    // for the field and must go back to 1.
    before = file(u"LastUser.cfg");
    packetsBefore = packets();
    click(id);
    EXPECT_EQ(op.check(id), 1);
    expectStoredQuietly(before, packetsBefore, box.field, 1);
}

INSTANTIATE_TEST_SUITE_P(BeepAndVisual, UserPageBoxTest,
                         ::testing::Values(BoxCase{IDC_USER_BEEP_GOOD, settings::beepOnGoodRead},
                                           BoxCase{IDC_USER_BEEP_NO, settings::beepOnNoRead},
                                           BoxCase{IDC_USER_VISUAL_GOOD,
                                                   settings::visualOnGoodRead},
                                           BoxCase{IDC_USER_VISUAL_NO, settings::visualOnNoRead}));

TEST_F(UserPageTest, TriggerModeRadiosStoreZeroAndOne) {
    openPage();
    // The test relies on mode 0 being in force at the start; otherwise the click on the aim button
    // would have nothing to change.
    ASSERT_EQ(op.check(IDC_USER_TRIGGER_SCAN), 1);
    ASSERT_EQ(op.check(IDC_USER_TRIGGER_AIM), 0);

    Bytes before = file(u"LastUser.cfg");
    std::size_t packetsBefore = packets();
    click(IDC_USER_TRIGGER_AIM);
    EXPECT_EQ(op.check(IDC_USER_TRIGGER_SCAN), 0);
    EXPECT_EQ(op.check(IDC_USER_TRIGGER_AIM), 1);
    expectStoredQuietly(before, packetsBefore, settings::triggerMode, 1);

    // Going back to 0 shows that the stored byte follows the button picked, and is not merely set
    // once.
    before = file(u"LastUser.cfg");
    packetsBefore = packets();
    click(IDC_USER_TRIGGER_SCAN);
    expectStoredQuietly(before, packetsBefore, settings::triggerMode, 0);
}

TEST_F(UserPageTest, ScanButtonBeyondTheFourKeysSelectsNoRadioButton) {
    // Both values lie outside what the page can show: keys end at 3 and trigger modes at 1. The
    // page must still open, with no button checked in either group rather than a nearest match.
    setSetting(settings::scanButton, 7);
    setSetting(settings::triggerMode, 5);
    openPage();
    EXPECT_EQ(radioChecks(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(op.check(IDC_USER_TRIGGER_SCAN), 0);
    EXPECT_EQ(op.check(IDC_USER_TRIGGER_AIM), 0);
}

TEST_F(UserPageTest, AProfileLoadShowsTheLoadedWedgeSettings) {
    // Starts from a complete record and alters four bytes, one for each kind of control on the
    // page: key, trigger mode, beep and visual.
    Bytes profile = file(u"defaults.cfg");
    profile[settings::scanButton] = 3;
    profile[settings::triggerMode] = 1;
    profile[settings::beepOnGoodRead] = 0;
    profile[settings::visualOnNoRead] = 0;
    writeFile(u"Profile1.cfg", profile);
    openPage();
    // Makes sure the page differs from the profile beforehand, so key 3 and the cleared box can
    // only come from the load.
    ASSERT_EQ(radioChecks(), (std::vector<int>{1, 0, 0, 0}));
    ASSERT_EQ(op.check(IDC_USER_VISUAL_NO), 1);

    // The profile is loaded from another tab, so the User page's controls have to follow a record
    // that changed while a different page was in front.
    chooseTab(7);
    ASSERT_TRUE(op.choose(IDC_PROFILE_LIST, 0).ok());
    // Lets the selection in the list be handled before the load button is clicked.
    settle();
    click(IDC_PROFILE_LOAD);
    chooseTab(0);

    EXPECT_EQ(radioChecks(), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(op.check(IDC_USER_TRIGGER_SCAN), 0);
    EXPECT_EQ(op.check(IDC_USER_TRIGGER_AIM), 1);
    EXPECT_EQ(op.check(IDC_USER_BEEP_GOOD), 0);
    EXPECT_EQ(op.check(IDC_USER_VISUAL_NO), 0);
}

}  // namespace
}  // namespace codewick::setup
