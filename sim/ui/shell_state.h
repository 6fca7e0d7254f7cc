#pragma once
// The handheld shell's side of the window station: menu bars at the bottom of the screen,
// dialogs sized to the screen with a Done or X button in the title bar, the activation
// handlers, full-screen windows, and switches that make menu bars or full-screen requests fail
// as they may on the device when the shell is short of resources.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/shell.h"
#include "sim/kernel/sim_thread.h"
#include "sim/kernel/win32_result.h"
#include "sim/ui/start_menu.h"
#include "sim/ui/window.h"

namespace sim::ui {

class WindowStation;

// How many of the next requests fail: 0 none, kAlways every one.
struct ShellFaults {
    static constexpr std::int32_t kAlways = -1;
    std::int32_t menuBars = 0;
    std::int32_t fullScreen = 0;
};

class ShellState {
public:
    explicit ShellState(WindowStation& station) : station_(station), startMenu_(station) {}

    ShellFaults& faults() { return faults_; }
    StartMenu& startMenu() { return startMenu_; }
    std::uint32_t extraControlsInitialised() const { return extraControls_; }

    bool initExtraControls();
    // Each fails with the error its platform call sets.
    kernel::Win32Result<void> createMenuBar(kernel::SimThread& self, platform::ShMenuBarInfo* info);
    kernel::Win32Result<void> initDialog(platform::ShInitDlgInfo* info);
    kernel::Win32Result<void> doneButton(platform::Hwnd window, std::uint32_t state);
    kernel::Win32Result<void> handleActivate(platform::Hwnd window, platform::WParam wParam,
                                             platform::ShActivateInfo* info);
    kernel::Win32Result<void> handleSettingChange(platform::Hwnd window, platform::WParam wParam,
                                                  platform::ShActivateInfo* info);
    kernel::Win32Result<void> fullScreen(platform::Hwnd window, std::uint32_t state);

    // The screen turned (the work area was `before`): menu bars move to the new bottom edge, and
    // every window presented full screen is fitted to the new work area: one that filled the
    // old one fills the new one, any other is moved and cut so that no part of it is off-screen.
    void screenChanged(const platform::Rect& before);
    // Whether the task bar shows: not while the window in front asked for it to be hidden.
    bool taskBarVisible();
    platform::Rect taskBarRect();

    // What the handheld's task bar shows: the title of the window in front (of the window it
    // belongs to, when that is a message box or another window the shell does not present
    // full screen), and the Done or X of the window in front.
    struct Title {
        std::u16string text;
        TitleButton button = TitleButton::None;
    };
    Title title();
    // Where the task bar's Done or X button is, on the screen.
    platform::Rect titleButtonRect();

    // The PC task bar's buttons: the program windows on screen, in the order they came.
    struct Task {
        platform::Hwnd window;
        std::u16string text;
    };
    std::vector<Task> tasks();

private:
    static bool takeFault(std::int32_t& counter);
    // Sizes a dialog registered with shInitDialog as its flags ask.
    void size(platform::Hwnd window);

    WindowStation& station_;
    ShellFaults faults_;
    StartMenu startMenu_;
    std::uint32_t extraControls_ = 0;
};

}  // namespace sim::ui
