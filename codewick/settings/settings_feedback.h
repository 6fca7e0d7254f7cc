#pragma once
// What sending settings shows the user, reached through Codewick's windows: the status line of
// the setup sheet in front, the warning beep, and during a full apply the progress bar of the
// box on screen. The settings code knows nothing of windows beyond the status target's handle.
#include "platform/windows.h"

namespace codewick::settings {

class SettingsFeedback {
public:
    virtual ~SettingsFeedback() = default;
    // Replaces the whole text of the status line `target` (a valid window).
    virtual void showStatus(platform::Hwnd target, const char16_t* text) = 0;
    // The platform's exclamation sound.
    virtual void warningBeep() = 0;
    // False while the device's welcome screen is in front.
    virtual bool mayTakeForeground() = 0;
};

// The progress bar of the box that is on screen during a full apply.
class ApplyProgress {
public:
    virtual ~ApplyProgress() = default;
    virtual void stepIt() = 0;
    // Brings the bar's parent, the box, to the foreground.
    virtual void bringBoxToForeground() = 0;
};

}  // namespace codewick::settings
