/*
 * Passes a process's handheld shell calls on to the station's ShellState. Each method first enters
 * the call with the scheduler, whose scope supplies the calling thread and lasts until the method
 * returns. supported() then stops the call on a machine without that shell, before ShellState is
 * touched. What ShellState answers is turned into the platform's form: a bool, with the reason for
 * a failure in the thread's last error.
 */
#include "sim/ui/shell_service.h"

namespace sim::ui {

// Hands back the same thread it was given, so one null test tells a caller both that it may go on
// and where to record errors. On null the error is already set, and the caller just returns false.
kernel::SimThread* ShellService::supported(kernel::SimThread& self) {
    if (!station_.display().profile().handheldShell) {
        self.lastError = platform::kErrorNotSupported;
        return nullptr;
    }
    return &self;
}

// The last error is written only on failure; a success leaves the thread's earlier value standing.
bool ShellService::result(kernel::SimThread& self, const kernel::Win32Result<void>& done) {
    if (!done) {
        self.lastError = done.error();
    }
    return done.ok();
}

bool ShellService::shInitExtraControls() {
    const kernel::CallScope scope = station_.scheduler().enterCall("shInitExtraControls", 0);
    kernel::SimThread* self = supported(scope.thread());
    // This answer is a plain bool and bypasses result(), so a false from initExtraControls() sets
    // no last error here.
    return self != nullptr && station_.shell().initExtraControls();
}

bool ShellService::shCreateMenuBar(platform::ShMenuBarInfo* info) {
    // The flags are read before any check of the call, hence the null test. A null info is entered
    // with 0 and still passed on, so refusing it is left to createMenuBar().
    const kernel::CallScope scope =
        station_.scheduler().enterCall("shCreateMenuBar", info != nullptr ? info->dwFlags : 0);
    kernel::SimThread* self = supported(scope.thread());
    if (self == nullptr) {
        return false;
    }
    // Unlike the other shell calls here, this one also hands over the calling thread.
    return result(*self, station_.shell().createMenuBar(*self, info));
}

bool ShellService::shInitDialog(platform::ShInitDlgInfo* info) {
    const kernel::CallScope scope =
        station_.scheduler().enterCall("shInitDialog", info != nullptr ? info->dwFlags : 0);
    kernel::SimThread* self = supported(scope.thread());
    if (self == nullptr) {
        return false;
    }
    return result(*self, station_.shell().initDialog(info));
}

bool ShellService::shDoneButton(platform::Hwnd window, std::uint32_t state) {
    const kernel::CallScope scope = station_.scheduler().enterCall("shDoneButton", state);
    kernel::SimThread* self = supported(scope.thread());
    if (self == nullptr) {
        return false;
    }
    return result(*self, station_.shell().doneButton(window, state));
}

// The LParam and the flags are unnamed because they have no effect: only the window, wParam and
// info reach the shell.
bool ShellService::shHandleWmActivate(platform::Hwnd window, platform::WParam wParam,
                                      platform::LParam, platform::ShActivateInfo* info,
                                      std::uint32_t) {
    const kernel::CallScope scope = station_.scheduler().enterCall("shHandleWmActivate", wParam);
    kernel::SimThread* self = supported(scope.thread());
    if (self == nullptr) {
        return false;
    }
    return result(*self, station_.shell().handleActivate(window, wParam, info));
}

// The LParam is ignored here too, so a caller cannot influence the outcome through it.
bool ShellService::shHandleWmSettingChange(platform::Hwnd window, platform::WParam wParam,
                                           platform::LParam, platform::ShActivateInfo* info) {
    const kernel::CallScope scope =
        station_.scheduler().enterCall("shHandleWmSettingChange", wParam);
    kernel::SimThread* self = supported(scope.thread());
    if (self == nullptr) {
        return false;
    }
    return result(*self, station_.shell().handleSettingChange(window, wParam, info));
}

bool ShellService::shFullScreen(platform::Hwnd window, std::uint32_t state) {
    const kernel::CallScope scope = station_.scheduler().enterCall("shFullScreen", state);
    kernel::SimThread* self = supported(scope.thread());
    if (self == nullptr) {
        return false;
    }
    // Neither the window nor the state is checked here; a refusal has to come back from
    // fullScreen() as an error, which result() then records.
    return result(*self, station_.shell().fullScreen(window, state));
}

}  // namespace sim::ui
