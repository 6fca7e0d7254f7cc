#pragma once
// Settings feedback of a Codewick without windows: there is no status line to write to and no
// sound, and no welcome screen that could be in front.
#include "codewick/settings/settings_feedback.h"

namespace codewick::shell {

class HeadlessSettingsFeedback final : public settings::SettingsFeedback {
public:
    void showStatus(platform::Hwnd, const char16_t*) override {}
    void warningBeep() override {}
    bool mayTakeForeground() override { return true; }
};

}  // namespace codewick::shell
