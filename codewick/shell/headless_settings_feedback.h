#pragma once
// Settings feedback of a Codewick without its windows: there is no status line to write to; the
// warning beep sounds through the platform, and the welcome screen is looked for as always.
#include "codewick/settings/settings_feedback.h"
#include "codewick/shell/foreground_check.h"
#include "platform/windows.h"

namespace codewick::shell {

class HeadlessSettingsFeedback final : public settings::SettingsFeedback {
public:
    explicit HeadlessSettingsFeedback(platform::Windows& windows) : windows_(windows) {}

    void showStatus(platform::Hwnd, const char16_t*) override {}
    void warningBeep() override { windows_.messageBeep(platform::kMbIconExclamation); }
    bool mayTakeForeground() override { return shell::mayTakeForeground(windows_); }

private:
    platform::Windows& windows_;
};

}  // namespace codewick::shell
