/*
 * Logs each injected event before the focus, if any, receives it.
 */
#include "sim/hw/keys/keyboard_input.h"

namespace sim::hw {

void KeyboardInput::inject(const KeyEvent& event) {
    log_.add(event);
    if (focus_ != nullptr) {
        focus_->keyEvent(event);
    }
}

}  // namespace sim::hw
