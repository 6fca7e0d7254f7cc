#pragma once
// The main window (template 1050): a full-screen dialog owned by the wedge window with the
// product name, version, firmware version and two buttons. X only minimises it; "Barcode
// Setup" opens the setup sheet; "Power Down Barcode\nand Exit" closes the wedge window, which
// shuts the program down. It keeps its three fonts and its layout table while it lives, and
// follows the screen between portrait and landscape.
#include <array>

#include "codewick/shell/main_window_layout.h"
#include "platform/system.h"

namespace codewick::setup {
class SetupScreens;
}

namespace codewick::shell {

class CodewickApp;

class MainWindow {
public:
    MainWindow(platform::System& system, CodewickApp& app, setup::SetupScreens& setup)
        : system_(system), app_(app), setup_(setup), layout_(system.windows()) {}

    // Creates the window, modeless, owned by `wedge`; null on failure.
    platform::Hwnd create(platform::Hwnd wedge);
    platform::Hwnd handle() const { return window_; }

private:
    std::intptr_t MainDlgProc(platform::Hwnd window, std::uint32_t message, platform::WParam wParam,
                              platform::LParam lParam);
    void initialise(platform::Hwnd window);
    void command(platform::Hwnd window, int id);
    void screenChanged(platform::Hwnd window);
    void destroyed();
    bool landscape();
    void fullScreen(platform::Hwnd window);

    platform::System& system_;
    CodewickApp& app_;
    setup::SetupScreens& setup_;
    MainWindowLayout layout_;
    platform::Hwnd window_;
    platform::Hwnd commandBar_;
    // Heading, button and small font.
    std::array<platform::Hfont, 3> fonts_{};
};

}  // namespace codewick::shell
