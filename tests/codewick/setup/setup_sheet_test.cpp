// The setup sheet as a person meets it: the tabs and their pages, the status line cleared by a
// change of tab, the portrait question on a landscape screen, the code options sheet lending
// and returning the status line, and an exit with the sheet open.
#include <gtest/gtest.h>

#include "kit/kit_programs.h"
#include "platform/controls.h"
#include "platform/windows.h"
#include "sim/registry/registry_store.h"
#include "tests/codewick/setup/setup_rig.h"

namespace codewick::setup {
namespace {

using testing::seconds;

using SetupSheetTest = testing::SetupTest;

TEST_F(SetupSheetTest, TheSheetHostsItsEightPagesInsideTheTabControl) {
    startWithSheet();
    const auto tabs = op.control(IDC_SETUP_TABS);
    ASSERT_TRUE(tabs.has_value());
    EXPECT_EQ(tabs->control.items,
              (std::vector<std::u16string>{u"User", u"Test", u"General", u"Data Format",
                                           u"1D Code Types", u"Composite/Postal Code Types",
                                           u"2D Code Types", u"Profiles"}));
    EXPECT_EQ(tabs->control.selection, 0);
    const auto sheet = op.window(tabs->parent);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->style & platform::kWsCaption, 0u);
    EXPECT_EQ(sheet->titleButton, sim::ui::TitleButton::Done);
    EXPECT_TRUE(op.control(IDC_SETUP_STATUS)->control.readOnly);

    // Eight pages, children of the tab control, below the tab strip; only the chosen one shows.
    ASSERT_EQ(tabs->children.size(), 8u);
    const platform::Rect client = tabs->client;
    for (std::size_t i = 0; i < tabs->children.size(); ++i) {
        SCOPED_TRACE(i);
        const auto page = op.window(tabs->children[i]);
        ASSERT_TRUE(page.has_value());
        EXPECT_EQ(page->kind, "dialog");
        EXPECT_EQ(page->rect, (platform::Rect{client.left + 4, client.top + 47, client.right - 4,
                                              client.bottom - 4}));
        EXPECT_EQ(page->visible, i == 0);
    }
    chooseTab(1);
    EXPECT_TRUE(op.visible(IDC_TEST_SCAN));
    EXPECT_FALSE(op.window(tabs->children[0])->visible);

    // Done closes the sheet with all its pages; the next opening starts on the first tab.
    ASSERT_TRUE(op.done().ok());
    settle();
    EXPECT_FALSE(op.control(IDC_SETUP_TABS).has_value());
    EXPECT_FALSE(op.control(IDC_TEST_SCAN).has_value());
    EXPECT_FALSE(op.window(tabs->parent).has_value());
    openSheet();
    EXPECT_EQ(op.control(IDC_SETUP_TABS)->control.selection, 0);
}

TEST_F(SetupSheetTest, ChoosingAnotherTabClearsTheStatusLineAndTheSameTabLeavesIt) {
    startWithSheet();
    chooseTab(7);
    ASSERT_TRUE(op.choose(IDC_PROFILE_LIST, 1).ok());
    settle();
    click(IDC_PROFILE_SAVE);
    ASSERT_EQ(status(), u"Profile 2 saved.");

    chooseTab(7);
    EXPECT_EQ(status(), u"Profile 2 saved.");
    chooseTab(1);
    EXPECT_EQ(status(), u"");
}

TEST_F(SetupSheetTest, OnALandscapeScreenTheSheetAsksForPortraitFirst) {
    struct Case {
        const char* name;
        const char* answer;
        bool opens;
    };
    for (const Case& c : {Case{"cancel", "cancel", false}, Case{"ok", "ok", true}}) {
        SCOPED_TRACE(c.name);
        SetupRig rig;
        rig.start();
        ASSERT_TRUE(rig.op.rotate(platform::kDmdo90).ok());
        rig.settle();
        ASSERT_GT(rig.handheld().windows().display().width(),
                  rig.handheld().windows().display().height());
        rig.click(IDC_MAIN_SETUP);
        const auto* box = rig.op.openMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, u"Barcode Setup must be veiwed in Portrait mode.  Rotate Screen?");
        EXPECT_EQ(box->caption, u"");
        EXPECT_EQ(box->type & platform::kMbTypeMask, platform::kMbOkCancel);
        EXPECT_EQ(box->owner, rig.op.control(IDC_MAIN_SETUP)->parent);
        ASSERT_TRUE(rig.op.answer(c.answer).ok());
        rig.settle();
        EXPECT_EQ(rig.op.control(IDC_SETUP_TABS).has_value(), c.opens);
        // OK turns the screen back to portrait; Cancel leaves it as it was.
        EXPECT_EQ(rig.handheld().windows().display().width() <
                      rig.handheld().windows().display().height(),
                  c.opens);
    }
}

TEST_F(SetupSheetTest, TheCodeOptionsSheetBorrowsTheStatusLineAndGivesItBack) {
    startWithSheet();
    chooseTab(4);
    click(IDC_CODE_OPTIONS_BUTTON);
    const auto tabs = op.control(IDC_CODE_OPTIONS_TABS);
    ASSERT_TRUE(tabs.has_value());
    EXPECT_EQ(tabs->control.items,
              (std::vector<std::u16string>{u"Code39", u"Code128/Code93/Discrete", u"UPC/EAN 1",
                                           u"UPC/EAN 2", u"Interleaved/GS1 DataBar", u"MSI Plessey",
                                           u"Codabar/Code11", u"Matrix 2 of 5"}));
    // Owned through the 1D page by the setup sheet, whose status line it borrows.
    const platform::Hwnd setupSheet = op.control(IDC_SETUP_TABS)->parent;
    EXPECT_EQ(op.window(tabs->parent)->owner, setupSheet);
    EXPECT_EQ(op.foreground(), tabs->parent);
    ASSERT_TRUE(op.done().ok());
    settle();
    ASSERT_FALSE(op.control(IDC_CODE_OPTIONS_TABS).has_value());

    // What is sent next reports on the setup sheet's line.
    chooseTab(7);
    ASSERT_TRUE(op.choose(IDC_PROFILE_LIST, 0).ok());
    settle();
    click(IDC_PROFILE_SAVE);
    EXPECT_EQ(status(), u"Profile 1 saved.");
}

TEST_F(SetupSheetTest, ExitWithTheSheetOpenEndsEverythingAndRestoresTheKeyBinding) {
    using sim::registry::RegistryRoot;
    constexpr char16_t kKey[] = u"ControlPanel\\Keybd\\PressRelease\\0";
    const auto binding = [&] {
        return handheld().registry().values(RegistryRoot::kCurrentUser, kKey);
    };
    const auto before = binding();
    startWithSheet();
    chooseTab(1);
    ASSERT_NE(binding(), before);

    ASSERT_TRUE(kit::requestCodewickExit(handheld()));
    sim.runUntil([&] { return codewick->ended(); }, seconds(60));
    ASSERT_TRUE(codewick->ended());
    EXPECT_EQ(binding(), before);
    EXPECT_FALSE(op.control(IDC_SETUP_TABS).has_value());
    EXPECT_FALSE(op.control(IDC_MAIN_SETUP).has_value());
    EXPECT_FALSE(engine().powered());
}

}  // namespace
}  // namespace codewick::setup
