#pragma once
// What Codewick's windows provide to the application object: message boxes, the power-on box,
// the settings' status line and beep, the scan feedback, the Test page and its controls. Any
// left null is served by the application's own stand-in (the platform's message boxes and
// beeps; a record of what needs Codewick's own windows), so Codewick runs whole without them.
#include "codewick/scanning/scan_feedback.h"
#include "codewick/scanning/test_page_command.h"
#include "codewick/scanning/text_control.h"
#include "codewick/settings/settings_feedback.h"
#include "codewick/shell/message_boxes.h"
#include "codewick/shell/power_on_box.h"

namespace codewick::shell {

struct CodewickUserInterface {
    MessageBoxes* messages = nullptr;
    PowerOnBox* powerOnBox = nullptr;
    settings::SettingsFeedback* settingsFeedback = nullptr;
    scanning::ScanFeedback* scanFeedback = nullptr;
    // Null: no Test page, so no press is ever redirected.
    scanning::TestPageCommand* testPage = nullptr;
    scanning::TextControl* textControls = nullptr;
};

}  // namespace codewick::shell
