#pragma once
// Codewick with its windows, one object per run: the application object and the windows that
// serve it (power-on box, main window, wedge window, feedback pictures, status texts). The
// entry runs the instance initialisation, then the message loop until the wedge window's
// destruction posts the quit message.
#include <cstdint>

#include "codewick/setup/setup_screens.h"
#include "codewick/setup/test_page_scan_command.h"
#include "codewick/shell/codewick_app.h"
#include "codewick/shell/main_window.h"
#include "codewick/shell/picture_windows.h"
#include "codewick/shell/power_on_box_window.h"
#include "codewick/shell/wedge_window.h"
#include "codewick/shell/window_text_feedback.h"
#include "platform/system.h"

namespace codewick::shell {

// Capacity of the title and class name buffers.
inline constexpr int kNameCapacity = 100;

class CodewickShell {
public:
    explicit CodewickShell(platform::System& system);
    CodewickShell(const CodewickShell&) = delete;
    CodewickShell& operator=(const CodewickShell&) = delete;

    // The program's entry: returns the exit code, 0.
    std::uint32_t winMain(int showCommand);
    // True to run the message loop, false to end.
    bool initInstance(int showCommand);

    CodewickApp& app() { return app_; }

private:
    static CodewickUserInterface userInterface(CodewickShell& shell);

    platform::System& system_;
    PowerOnBoxWindow box_;
    PictureWindows pictures_;
    WindowTextFeedback texts_;
    setup::TestPageScanCommand testPage_;
    CodewickApp app_;
    setup::SetupScreens setup_;
    WedgeWindow wedge_;
    MainWindow main_;
    char16_t title_[kNameCapacity] = {};
    char16_t className_[kNameCapacity] = {};
};

}  // namespace codewick::shell
