// The Profiles page: saving under a profile name with the overwrite question, loading a profile
// or the factory defaults with the loading box, and the failures that change nothing.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/windows.h"
#include "sim/registry/registry_store.h"
#include "tests/codewick/setup/setup_rig.h"

namespace codewick::setup {
namespace {

using testing::Bytes;
using testing::seconds;

// Entries 0 to 3 are Profile 1 to Profile 4, so entry 1 goes with Profile2.cfg. This entry comes
// last and stands for defaults.cfg.
constexpr int kFactoryDefaults = 4;

class ProfilesPageTest : public testing::SetupTest {
public:
    // Must run before the other helpers, which act on controls of the open sheet. Settings that a
    // test wants in force from the start are written before this call.
    void openPage() {
        startWithSheet();
        chooseTab(7);
    }
    // Hides SetupRig's two-argument choose inside this fixture, so a bare choose(n) picks from the
    // profile list.
    void choose(int entry) {
        ASSERT_TRUE(op.choose(IDC_PROFILE_LIST, entry).ok());
        settle();
    }
    // The box has to be open already. Settling afterwards lets the page finish what waited on the
    // answer, so files and status can be read at once.
    void answer(const char* button) {
        ASSERT_NE(op.openMessageBox(), nullptr);
        ASSERT_TRUE(op.answer(button).ok());
        settle();
    }
    // A missing value reads as 99, which matches neither key 0 nor key 2, so an absent entry can't
    // pass for a binding.
    std::uint32_t currentScanKey() {
        return handheld()
            .registry()
            .getDword(sim::registry::RegistryRoot::kCurrentUser,
                      u"ControlPanel\\Keybd\\PressRelease", u"CurrentScanKey")
            .value_or(99);
    }
};

TEST_F(ProfilesPageTest, SaveIsForTheFourProfilesOnly) {
    openPage();
    EXPECT_EQ(op.items(IDC_PROFILE_LIST),
              (std::vector<std::u16string>{u"Profile 1", u"Profile 2", u"Profile 3", u"Profile 4",
                                           u"Factory Defaults"}));
    EXPECT_EQ(op.selection(IDC_PROFILE_LIST), kFactoryDefaults);
    EXPECT_FALSE(op.enabled(IDC_PROFILE_SAVE));
    EXPECT_TRUE(op.enabled(IDC_PROFILE_LOAD));
    for (int entry = 0; entry < 4; ++entry) {
        choose(entry);
        EXPECT_TRUE(op.enabled(IDC_PROFILE_SAVE)) << entry;
    }
    // Going back shows that Save is switched off again, not merely off when the page opens.
    choose(kFactoryDefaults);
    EXPECT_FALSE(op.enabled(IDC_PROFILE_SAVE));
}

TEST_F(ProfilesPageTest, SavingAsksBeforeOverwritingAndNoKeepsTheFile) {
    openPage();
    choose(1);
    // No Profile2.cfg exists yet, so this save goes through without a question.
    click(IDC_PROFILE_SAVE);
    EXPECT_EQ(op.openMessageBox(), nullptr);
    EXPECT_EQ(status(), u"Profile 2 saved.");
    const Bytes record = file(u"LastUser.cfg");
    ASSERT_EQ(file(u"Profile2.cfg"), record);

    // Changed behind the page's back, so an overwrite shows.
    Bytes other = record;
    // The value must differ from the one in record. Otherwise both answers would leave the same
    // bytes and the checks below could not tell them apart.
    other[settings::scanTime] = 55;
    writeFile(u"Profile2.cfg", other);
    // Leaving the tab clears "Profile 2 saved.", so the empty status after "no" and the message
    // after "yes" are not left over. Entry 1 is still chosen on return.
    chooseTab(1);
    chooseTab(7);
    click(IDC_PROFILE_SAVE);
    const auto* box = op.openMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, u"Profile 2 already exists. Overwrite?");
    EXPECT_EQ(box->caption, u"");
    EXPECT_EQ(box->type, platform::kMbYesNo | platform::kMbSetForeground);
    answer("no");
    EXPECT_EQ(file(u"Profile2.cfg"), other);
    EXPECT_EQ(status(), u"");

    click(IDC_PROFILE_SAVE);
    answer("yes");
    EXPECT_EQ(file(u"Profile2.cfg"), record);
    EXPECT_EQ(status(), u"Profile 2 saved.");
}

TEST_F(ProfilesPageTest, AProfileThatCannotBeWrittenIsReported) {
    openPage();
    choose(0);
    // Set after the page has settled, so the fault meets the save and not the start of the
    // program.
    files().faults().failCall(sim::fs::FsOperation::kOpen, 2, 5);
    click(IDC_PROFILE_SAVE);
    // The status line is already filled while the message box still waits for its answer.
    EXPECT_EQ(status(), u"Error saving Profile 1");
    const auto* box = op.openMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, u"Error saving Profile 1");
    EXPECT_EQ(box->type, platform::kMbOk | platform::kMbSetForeground);
    answer("ok");
}

TEST_F(ProfilesPageTest, AProfileThatCannotBeReadChangesNothing) {
    struct Case {
        const char* name;
        int entry;
        const char16_t* file;
        std::size_t size;  // 0: no file
        std::u16string text;
    };
    // A file of the wrong length is reported like a missing one: Profile4.cfg is there with 117
    // bytes, yet the text says it does not exist.
    const Case cases[] = {
        {"never saved", 2, u"Profile3.cfg", 0, u"Profile 3 does not exist"},
        {"one byte short", 3, u"Profile4.cfg", 117, u"Profile 4 does not exist"},
        {"defaults missing", kFactoryDefaults, u"defaults.cfg", 0,
         u"Factory Defaults profile does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own handheld, because the files must be in place before the start and
        // must not carry over to the next case.
        testing::SetupRig rig;
        if (c.size == 0) {
            rig.files().remove(testing::settingsPath(c.file));
        } else {
            rig.writeFile(c.file, Bytes(c.size, 7));
        }
        rig.startWithSheet();
        rig.chooseTab(7);
        ASSERT_TRUE(rig.op.choose(IDC_PROFILE_LIST, c.entry).ok());
        rig.settle();
        // File and packet count are taken just before the load, so start-up traffic is not
        // counted.
        const Bytes lastUser = rig.file(u"LastUser.cfg");
        const std::size_t packets = rig.handheld().serialLine()->trace().size();
        rig.click(IDC_PROFILE_LOAD);
        EXPECT_EQ(rig.op.text(IDC_SETUP_STATUS), c.text);
        const auto* box = rig.op.openMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, c.text);
        EXPECT_EQ(box->caption, u"");
        ASSERT_TRUE(rig.op.answer("ok").ok());
        rig.settle();
        EXPECT_EQ(rig.file(u"LastUser.cfg"), lastUser);
        EXPECT_EQ(rig.handheld().serialLine()->trace().size(), packets);
        EXPECT_FALSE(rig.op.control(IDC_POWER_PROGRESS).has_value());
    }
}

TEST_F(ProfilesPageTest, LoadingTheFactoryDefaultsMakesThemTheLastUsersAndSendsThemAll) {
    // Makes LastUser.cfg differ from the defaults. Without that, the comparison after the load
    // would hold even if nothing had been copied.
    setSetting(settings::scanTime, 45);
    openPage();
    ASSERT_EQ(engine().parameter(0x88), 45);
    ASSERT_NE(file(u"LastUser.cfg"), file(u"defaults.cfg"));

    // Uses the operator directly, because the fixture's click would settle and the loading box
    // would be gone before it could be looked at.
    ASSERT_TRUE(op.click(IDC_PROFILE_LOAD).ok());
    sim.runUntil([&] { return op.control(IDC_POWER_PROGRESS).has_value(); }, seconds(5));
    ASSERT_TRUE(op.control(IDC_POWER_PROGRESS).has_value());
    EXPECT_EQ(status(), u"Loading Factory Defaults profile");
    sim.runUntil([&] { return op.text(IDC_POWER_STATUS) == u"Loading parameters..."; }, seconds(5));
    const auto bar = op.control(IDC_POWER_PROGRESS);
    EXPECT_EQ(bar->control.rangeMin, 0);
    EXPECT_EQ(bar->control.rangeMax, 5);
    // The box is centred on a 480 by 640 screen: a box 300 wide would start at (480 - 300) / 2 =
    // 90.
    const platform::Rect box = op.window(bar->parent)->rect;
    EXPECT_EQ(box.left, (480 - box.width()) / 2);
    EXPECT_EQ(box.top, (640 - box.height()) / 2);
    EXPECT_TRUE(op.window(bar->parent)->topmost);

    settle();
    EXPECT_FALSE(op.control(IDC_POWER_PROGRESS).has_value());
    EXPECT_EQ(status(), u"Factory Defaults profile loaded");
    EXPECT_EQ(file(u"LastUser.cfg"), file(u"defaults.cfg"));
    EXPECT_EQ(engine().parameter(0x88), file(u"defaults.cfg")[settings::scanTime]);
}

TEST_F(ProfilesPageTest, LoadingAProfileWithAnotherScanButtonRebindsTheKeys) {
    // Starting from the defaults gives a record of full length in which the scan button is the
    // byte that is set anew.
    Bytes profile = file(u"defaults.cfg");
    profile[settings::scanButton] = 2;
    writeFile(u"Profile1.cfg", profile);
    openPage();
    ASSERT_EQ(currentScanKey(), 0u);

    choose(0);
    click(IDC_PROFILE_LOAD);
    EXPECT_EQ(status(), u"Profile 1 loaded");
    EXPECT_EQ(currentScanKey(), 2u);
    EXPECT_EQ(file(u"LastUser.cfg"), profile);

    // The new key scans.
    handheld().windows().beeps().clear();
    // The span is two bytes long, so the literal's closing zero is not part of the barcode.
    ASSERT_TRUE(
        engine().presentBarcode(0x03, std::span(reinterpret_cast<const std::uint8_t*>("K2"), 2)));
    chooseTab(1);
    // Holds key 2 directly, since pressScanButton is fixed to key 0.
    handheld().keys()->hold(2, testing::millis(100));
    settle();
    // The carriage return is not in the barcode; it is added on the way to the page.
    EXPECT_EQ(op.text(IDC_TEST_DATA), u"K2\r");
}

}  // namespace
}  // namespace codewick::setup
