#pragma once
// The loading box's progress bar as the full apply advances it: a step per parameter stream,
// and the box brought to the front after each step.
#include "codewick/settings/settings_feedback.h"
#include "platform/windows.h"

namespace codewick::setup {

class ProgressBarApply final : public settings::ApplyProgress {
public:
    ProgressBarApply(platform::Windows& windows, platform::Hwnd bar)
        : windows_(windows), bar_(bar) {}
    void stepIt() override;
    void bringBoxToForeground() override;

private:
    platform::Windows& windows_;
    platform::Hwnd bar_;
};

}  // namespace codewick::setup
