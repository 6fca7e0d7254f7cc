// The handheld shell's calls as their nearest desktop things, and injected keys reaching the
// focused window.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls.h"
#include "platform/keyboard.h"
#include "platform/shell.h"
#include "tests/sim/ui/sample/resource.h"
#include "tests/win32/backend/test_system.h"

namespace win32 {
namespace {

platform::Windows& windows() {
    return testing::testSystem().windows();
}
platform::Shell& shell() {
    return testing::testSystem().shell();
}

// Collects the command ids a dialog receives, in order of arrival. Its address is the dialog's
// context, so it must outlive the dialog.
struct Commands {
    std::vector<int> ids;
};

// Records the low word of each command, which is the id, and reports the message as handled. The
// dialog's initial message is answered with 1, and everything else with 0 to leave it to the
// default handling.
std::intptr_t commandProc(void* context, platform::Hwnd, std::uint32_t message,
                          platform::WParam wParam, platform::LParam) {
    if (message == platform::kWmCommand) {
        static_cast<Commands*>(context)->ids.push_back(platform::loWord(wParam));
        return 1;
    }
    return message == platform::kWmInitDialog ? 1 : 0;
}

// Runs the calling thread's messages until none is left.
void pump() {
    // Peeking returns at once when the queue is empty, so this never blocks. The queue is asked
    // again after each dispatch, so messages posted by a handler are also run before it returns.
    platform::Msg msg;
    while (windows().peekMessage(&msg, platform::kNullHwnd, 0, 0, platform::kPmRemove)) {
        windows().translateMessage(&msg);
        windows().dispatchMessage(&msg);
    }
}

TEST(ShellTest, AFullScreenDialogsCloseBoxIsItsDoneOrXButton) {
    Commands commands;
    const platform::Hwnd dialog = windows().createDialogParam(
        platform::kOwnModule, IDD_PICTURE, platform::kNullHwnd, &commandProc, &commands, 0);
    ASSERT_TRUE(dialog.valid());
    platform::ShInitDlgInfo info;
    info.hDlg = dialog;
    info.dwFlags = platform::kShidifDoneButton | platform::kShidifFullScreenNoMenuBar;
    ASSERT_TRUE(shell().shInitDialog(&info));
    // Sized to the desktop's work area, with a title bar of its own.
    platform::Rect area;
    ASSERT_TRUE(windows().systemParametersInfo(platform::kSpiGetWorkArea, 0, &area, 0));
    platform::Rect rect;
    windows().getWindowRect(dialog, &rect);
    EXPECT_EQ(rect, area);
    // The caption style is made of two bits, so the masked value is compared with the whole mask;
    // a test for non-zero would accept a plain border.
    EXPECT_EQ(static_cast<std::uint32_t>(windows().getWindowLong(dialog, platform::kGwlStyle)) &
                  platform::kWsCaption,
              platform::kWsCaption);

    const std::uint32_t kSysCommand = platform::kWmSysCommand;
    constexpr platform::WParam kClose = 0xF060;
    // The same system command is sent three times, and what it yields depends on the button state
    // set before it: OK at first, Cancel after shDoneButton asks for it, nothing once the button
    // is hidden. The pump lets a posted command arrive before the ids are checked.
    windows().sendMessage(dialog, kSysCommand, kClose, 0);
    pump();
    EXPECT_EQ(commands.ids, std::vector<int>{platform::kIdOk});
    ASSERT_TRUE(shell().shDoneButton(dialog, platform::kShdbShowCancel));
    windows().sendMessage(dialog, kSysCommand, kClose, 0);
    pump();
    EXPECT_EQ(commands.ids, (std::vector<int>{platform::kIdOk, platform::kIdCancel}));
    ASSERT_TRUE(shell().shDoneButton(dialog, platform::kShdbHide));
    windows().sendMessage(dialog, kSysCommand, kClose, 0);
    pump();
    // Still the two earlier ids: closing with the button hidden added none.
    EXPECT_EQ(commands.ids.size(), 2u);
    EXPECT_FALSE(shell().shDoneButton(dialog, 99));
    windows().destroyWindow(dialog);
    // The window is already gone, so even a valid button state is refused.
    EXPECT_FALSE(shell().shDoneButton(dialog, platform::kShdbShow));
}

TEST(ShellTest, AnEmptyMenuBarIsABarAtTheBottomOfTheScreen) {
    Commands commands;
    const platform::Hwnd owner = windows().createDialogParam(
        platform::kOwnModule, IDD_PICTURE, platform::kNullHwnd, &commandProc, &commands, 0);
    platform::ShMenuBarInfo bar;
    bar.hwndParent = owner;
    bar.dwFlags = platform::kShcmbfEmptyBar;
    ASSERT_TRUE(shell().shCreateMenuBar(&bar));
    ASSERT_TRUE(bar.hwndMB.valid());
    char16_t name[32];
    windows().getClassName(bar.hwndMB, name, 32);
    EXPECT_EQ(std::u16string(name), u"menu_worker");
    platform::Rect rect;
    windows().getWindowRect(bar.hwndMB, &rect);
    // A rectangle's bottom lies one past its last row, so on a screen 1080 high a bar touching the
    // lower edge has a bottom of 1080.
    EXPECT_EQ(rect.bottom, windows().getSystemMetrics(platform::kSmCyScreen));
    EXPECT_EQ(rect.width(), windows().getSystemMetrics(platform::kSmCxScreen));
    EXPECT_GT(rect.height(), 0);
    EXPECT_EQ(windows().getWindow(bar.hwndMB, platform::kGwOwner), owner);
    // A bar with buttons or menus is none a desktop has.
    platform::ShMenuBarInfo menus;
    // Unlike the first record, this one doesn't ask for an empty bar, and the call refuses it
    // instead of showing a bar without its buttons.
    menus.hwndParent = owner;
    EXPECT_FALSE(shell().shCreateMenuBar(&menus));
    menus.cbSize = 12;
    EXPECT_FALSE(shell().shCreateMenuBar(&menus));
    // It goes with its owner.
    windows().destroyWindow(owner);
    // No call destroys the bar itself: the system destroys owned windows along with their owner.
    EXPECT_FALSE(windows().isWindow(bar.hwndMB));
}

TEST(ShellTest, FullScreenIsAWindowWithoutAFrameOverTheWholeScreen) {
    // Starts as a small 100 by 100 window, so the sizes checked below can only come from the
    // full-screen call.
    const platform::Hwnd window =
        windows().createWindowEx(0, u"Static", u"", platform::kWsVisible, 0, 0, 100, 100,
                                 platform::kNullHwnd, 0, platform::kOwnModule, nullptr);
    ASSERT_TRUE(window.valid());
    ASSERT_TRUE(shell().shFullScreen(window, platform::kShfsHideTaskBar |
                                                 platform::kShfsHideSipButton |
                                                 platform::kShfsHideStartIcon));
    platform::Rect client;
    windows().getClientRect(window, &client);
    // The client area leaves out any frame or title bar, so its matching the screen shows both
    // that the window covers it and that no frame remains.
    EXPECT_EQ(client.width(), windows().getSystemMetrics(platform::kSmCxScreen));
    EXPECT_EQ(client.height(), windows().getSystemMetrics(platform::kSmCyScreen));
    EXPECT_NE(windows().getWindowLong(window, platform::kGwlExStyle) & platform::kWsExTopmost, 0);
    windows().destroyWindow(window);
}

TEST(KeyboardTest, InjectedKeysReachTheFocusedEdit) {
    const platform::Hwnd window =
        windows().createWindowEx(0, u"Edit", u"", platform::kWsPopup | platform::kWsVisible, 0, 0,
                                 200, 40, platform::kNullHwnd, 0, platform::kOwnModule, nullptr);
    ASSERT_TRUE(window.valid());
    windows().setForegroundWindow(window);
    windows().setFocus(window);
    pump();
    // The desktop may refuse to hand the foreground to a program. The keys would then go to some
    // other window, so the test is skipped before any are injected.
    if (windows().getFocus() != window) {
        GTEST_SKIP() << "the test program's window did not get the keyboard focus";
    }
    platform::Keyboard& keyboard = testing::testSystem().keyboard();
    for (const std::uint8_t key : {std::uint8_t{'T'}, std::uint8_t{'7'}}) {
        // Each press is paired with its release; without it the key would stay down for the
        // desktop as a whole. Shift isn't pressed, so the key 'T' types a small t.
        keyboard.keybdEvent(key, 0, platform::kKeyEventSilent, 0);
        keyboard.keybdEvent(key, 0, platform::kKeyEventKeyUp | platform::kKeyEventSilent, 0);
    }
    // The keys arrive through the input queue; the messages they make are taken here.
    char16_t text[16] = {};
    // Delivery takes an unknown time, so the text is polled: up to 200 rounds of 5 ms, about a
    // second or somewhat more, ending as soon as "t7" is there. The pump within the loop is
    // needed, since the edit changes only when its messages are dispatched.
    for (int round = 0; round < 200 && std::u16string(text) != u"t7"; ++round) {
        testing::testSystem().kernel().sleep(5);
        pump();
        windows().getWindowText(window, text, 16);
    }
    EXPECT_EQ(std::u16string(text), u"t7");
    windows().destroyWindow(window);
}

}  // namespace
}  // namespace win32
