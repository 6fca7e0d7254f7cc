#pragma once
// The handheld shell's calls for one process, over its machine's window station. On a machine
// without the handheld's shell (the PC) every call fails with kErrorNotSupported.
#include "platform/shell.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

class ShellService final : public platform::Shell {
public:
    explicit ShellService(WindowStation& station) : station_(station) {}

    bool shInitExtraControls() override;
    bool shCreateMenuBar(platform::ShMenuBarInfo* info) override;
    bool shInitDialog(platform::ShInitDlgInfo* info) override;
    bool shDoneButton(platform::Hwnd window, std::uint32_t state) override;
    bool shHandleWmActivate(platform::Hwnd window, platform::WParam wParam, platform::LParam lParam,
                            platform::ShActivateInfo* info, std::uint32_t flags) override;
    bool shHandleWmSettingChange(platform::Hwnd window, platform::WParam wParam,
                                 platform::LParam lParam, platform::ShActivateInfo* info) override;
    bool shFullScreen(platform::Hwnd window, std::uint32_t state) override;

private:
    // The calling thread, or null (with the last error set) where there is no such shell.
    kernel::SimThread* supported(kernel::SimThread& self);
    bool result(kernel::SimThread& self, const kernel::Win32Result<void>& done);

    WindowStation& station_;
};

}  // namespace sim::ui
