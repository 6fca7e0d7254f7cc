#pragma once
// The handheld shell's side of the window station: menu bars at the bottom of the screen,
// dialogs sized to the screen with a Done or X button in the title bar, the activation
// handlers, full-screen windows, and switches that make menu bars or full-screen requests fail
// as they may on the device when the shell is short of resources.
#include <cstdint>

#include "platform/shell.h"
#include "sim/kernel/sim_thread.h"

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
    explicit ShellState(WindowStation& station) : station_(station) {}

    ShellFaults& faults() { return faults_; }
    std::uint32_t extraControlsInitialised() const { return extraControls_; }

    bool initExtraControls();
    // Each returns false with `*error` set.
    bool createMenuBar(kernel::SimThread& self, platform::ShMenuBarInfo* info,
                       std::uint32_t* error);
    bool initDialog(platform::ShInitDlgInfo* info, std::uint32_t* error);
    bool doneButton(platform::Hwnd window, std::uint32_t state, std::uint32_t* error);
    bool handleActivate(platform::Hwnd window, platform::WParam wParam,
                        platform::ShActivateInfo* info, std::uint32_t* error);
    bool handleSettingChange(platform::Hwnd window, platform::WParam wParam,
                             platform::ShActivateInfo* info, std::uint32_t* error);
    bool fullScreen(platform::Hwnd window, std::uint32_t state, std::uint32_t* error);

    // The screen turned: menu bars move to the new bottom edge.
    void screenChanged();
    // Whether the task bar shows: not while the window in front asked for it to be hidden.
    bool taskBarVisible();

private:
    static bool takeFault(std::int32_t& counter);
    // Sizes a dialog registered with shInitDialog as its flags ask.
    void size(platform::Hwnd window);

    WindowStation& station_;
    ShellFaults faults_;
    std::uint32_t extraControls_ = 0;
};

}  // namespace sim::ui
