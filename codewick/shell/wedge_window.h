#pragma once
// The wedge window: Codewick's invisible top-level window. It carries the title and class by
// which a second instance finds the program, owns every other window, and runs the shut-down
// when it is destroyed (the close message destroys it, and with it the windows it owns).
#include "platform/system.h"

namespace codewick::shell {

class CodewickApp;

class WedgeWindow {
public:
    WedgeWindow(platform::System& system, CodewickApp& app) : system_(system), app_(app) {}

    // The class atom, 0 on failure.
    std::uint16_t registerClass(const char16_t* className);
    // Creates the window, not visible; null on failure.
    platform::Hwnd create(const char16_t* className, const char16_t* title);
    platform::Hwnd handle() const { return window_; }

private:
    platform::LResult WedgeWndProc(platform::Hwnd window, std::uint32_t message,
                                   platform::WParam wParam, platform::LParam lParam);
    void created(platform::Hwnd window);
    void destroyed();

    platform::System& system_;
    CodewickApp& app_;
    platform::Hwnd window_;
    platform::Hwnd commandBar_;
    platform::ShActivateInfo activation_{};
};

}  // namespace codewick::shell
