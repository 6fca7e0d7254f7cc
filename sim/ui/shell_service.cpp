#include "sim/ui/shell_service.h"

namespace sim::ui {

kernel::SimThread* ShellService::enter(const char* call, std::uint64_t argument) {
    kernel::SimThread& self = station_.scheduler().enterCall(call, argument);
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
    kernel::SimThread* self = enter("shInitExtraControls", 0);
    return self != nullptr && station_.shell().initExtraControls();
}

bool ShellService::shCreateMenuBar(platform::ShMenuBarInfo* info) {
    kernel::SimThread* self = enter("shCreateMenuBar", info != nullptr ? info->dwFlags : 0);
    if (self == nullptr) {
        return false;
    }
    std::uint32_t error = 0;
    const bool ok = station_.shell().createMenuBar(*self, info, &error);
    return result(*self, ok, error);
}

bool ShellService::shInitDialog(platform::ShInitDlgInfo* info) {
    kernel::SimThread* self = enter("shInitDialog", info != nullptr ? info->dwFlags : 0);
    if (self == nullptr) {
        return false;
    }
    std::uint32_t error = 0;
    const bool ok = station_.shell().initDialog(info, &error);
    return result(*self, ok, error);
}

bool ShellService::shDoneButton(platform::Hwnd window, std::uint32_t state) {
    kernel::SimThread* self = enter("shDoneButton", state);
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
    kernel::SimThread* self = enter("shHandleWmActivate", wParam);
    if (self == nullptr) {
        return false;
    }
    std::uint32_t error = 0;
    const bool ok = station_.shell().handleActivate(window, wParam, info, &error);
    return result(*self, ok, error);
}

bool ShellService::shHandleWmSettingChange(platform::Hwnd window, platform::WParam wParam,
                                           platform::LParam, platform::ShActivateInfo* info) {
    kernel::SimThread* self = enter("shHandleWmSettingChange", wParam);
    if (self == nullptr) {
        return false;
    }
    std::uint32_t error = 0;
    const bool ok = station_.shell().handleSettingChange(window, wParam, info, &error);
    return result(*self, ok, error);
}

bool ShellService::shFullScreen(platform::Hwnd window, std::uint32_t state) {
    kernel::SimThread* self = enter("shFullScreen", state);
    if (self == nullptr) {
        return false;
    }
    std::uint32_t error = 0;
    const bool ok = station_.shell().fullScreen(window, state, &error);
    return result(*self, ok, error);
}

}  // namespace sim::ui
