#pragma once
// The loading box: the power-on box's template shown modally while a worker thread sends the
// whole settings record to the engine, after a profile has been read. It returns when the
// worker has finished and closed it.
#include <cstdint>

#include "codewick/settings/settings_applier.h"
#include "platform/system.h"

namespace codewick::setup {

class LoadingBox {
public:
    LoadingBox(platform::System& system, settings::SettingsApplier& applier)
        : system_(system), applier_(applier) {}
    LoadingBox(const LoadingBox&) = delete;
    LoadingBox& operator=(const LoadingBox&) = delete;

    // Runs the box owned by `owner` until the full apply is done; the dialog's result.
    std::intptr_t show(platform::Hwnd owner);

private:
    std::intptr_t BoxProc(platform::Hwnd box, std::uint32_t message, platform::WParam wParam,
                          platform::LParam lParam);
    std::uint32_t WorkerProc();
    void initialise(platform::Hwnd box);
    void applyWithProgress();

    platform::System& system_;
    settings::SettingsApplier& applier_;
    platform::Hwnd box_;
    platform::Hwnd progressBar_;
    platform::Handle worker_ = platform::kNullHandle;
};

}  // namespace codewick::setup
