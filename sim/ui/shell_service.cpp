#include "sim/ui/shell_service.h"

namespace sim::ui {

kernel::SimThread* ShellService::supported(kernel::SimThread& self) {
    if (!station_.display().profile().handheldShell) {
        self.lastError = platform::kErrorNotSupported;
        return nullptr;
    }
    return &self;
}

bool ShellService::result(kernel::SimThread& self, bool ok, std::uint32_t error) {
    if (!ok) {
        self.lastError = error;
    }
    return ok;
}

bool ShellService::shInitExtraControls() {
    const kernel::CallScope scope = station_.scheduler().enterCall("shInitExtraControls", 0);
    kernel::SimThread* self = supported(scope.thread());
    return self != nullptr && station_.shell().initExtraControls();
}

bool ShellService::shCreateMenuBar(platform::ShMenuBarInfo* info) {
    const kernel::CallScope scope =
        station_.scheduler().enterCall("shCreateMenuBar", info != nullptr ? info->dwFlags : 0);
    kernel::SimThread* self = supported(scope.thread());
    if (self == nullptr) {
        return false;
    }
    std::uint32_t error = 0;
    const bool ok = station_.shell().createMenuBar(*self, info, &error);
    return result(*self, ok, error);
}

bool ShellService::shInitDialog(platform::ShInitDlgInfo* info) {
    const kernel::CallScope scope =
        station_.scheduler().enterCall("shInitDialog", info != nullptr ? info->dwFlags : 0);
    kernel::SimThread* self = supported(scope.thread());
    if (self == nullptr) {
        return false;
    }
    std::uint32_t error = 0;
    const bool ok = station_.shell().initDialog(info, &error);
    return result(*self, ok, error);
}

bool ShellService::shDoneButton(platform::Hwnd window, std::uint32_t state) {
    const kernel::CallScope scope = station_.scheduler().enterCall("shDoneButton", state);
    kernel::SimThread* self = supported(scope.thread());
    if (self == nullptr) {
        return false;
    }
    std::uint32_t error = 0;
    const bool ok = station_.shell().doneButton(window, state, &error);
    return result(*self, ok, error);
}

bool ShellService::shHandleWmActivate(platform::Hwnd window, platform::WParam wParam,
                                      platform::LParam, platform::ShActivateInfo* info,
                                      std::uint32_t) {
    const kernel::CallScope scope = station_.scheduler().enterCall("shHandleWmActivate", wParam);
    kernel::SimThread* self = supported(scope.thread());
    if (self == nullptr) {
        return false;
    }
    std::uint32_t error = 0;
    const bool ok = station_.shell().handleActivate(window, wParam, info, &error);
    return result(*self, ok, error);
}

bool ShellService::shHandleWmSettingChange(platform::Hwnd window, platform::WParam wParam,
                                           platform::LParam, platform::ShActivateInfo* info) {
    const kernel::CallScope scope =
        station_.scheduler().enterCall("shHandleWmSettingChange", wParam);
    kernel::SimThread* self = supported(scope.thread());
    if (self == nullptr) {
        return false;
    }
    std::uint32_t error = 0;
    const bool ok = station_.shell().handleSettingChange(window, wParam, info, &error);
    return result(*self, ok, error);
}

bool ShellService::shFullScreen(platform::Hwnd window, std::uint32_t state) {
    const kernel::CallScope scope = station_.scheduler().enterCall("shFullScreen", state);
    kernel::SimThread* self = supported(scope.thread());
    if (self == nullptr) {
        return false;
    }
    std::uint32_t error = 0;
    const bool ok = station_.shell().fullScreen(window, state, &error);
    return result(*self, ok, error);
}

}  // namespace sim::ui
