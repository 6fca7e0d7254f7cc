#pragma once
// The keyboard focus of a machine whose keys go to its windows (the PC): every injected key
// event becomes a key message for the window with the keyboard focus, or for the active window
// when no window has it, as the platform's keyboard input delivers keys.
#include "sim/hw/keys/keyboard_focus.h"
#include "sim/ui/window_station.h"

namespace sim::machines {

class WindowKeyboardFocus final : public hw::KeyboardFocus {
public:
    explicit WindowKeyboardFocus(ui::WindowStation& windows) : windows_(windows) {}

    void keyEvent(const hw::KeyEvent& event) override {
        windows_.router().postKey(event.virtualKey, event.scanCode, event.keyUp());
    }

private:
    ui::WindowStation& windows_;
};

}  // namespace sim::machines
