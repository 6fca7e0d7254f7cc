#pragma once
// Settings feedback and control texts through Codewick's windows: a status text replaces the
// whole text of the status line, a control's text is set as a whole, the warning beep is the
// platform's, and the welcome screen is looked for before a box comes to the front.
#include "codewick/scanning/text_control.h"
#include "codewick/settings/settings_feedback.h"
#include "codewick/shell/foreground_check.h"
#include "platform/windows.h"

namespace codewick::shell {

class WindowTextFeedback final : public settings::SettingsFeedback, public scanning::TextControl {
public:
    explicit WindowTextFeedback(platform::Windows& windows) : windows_(windows) {}

    void showStatus(platform::Hwnd target, const char16_t* text) override {
        windows_.setWindowText(target, text);
    }
    void warningBeep() override { windows_.messageBeep(platform::kMbIconExclamation); }
    bool mayTakeForeground() override { return shell::mayTakeForeground(windows_); }
    void setText(platform::Hwnd control, const char16_t* text) override {
        windows_.setWindowText(control, text);
    }

private:
    platform::Windows& windows_;
};

}  // namespace codewick::shell
