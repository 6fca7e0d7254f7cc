#pragma once
// A machine's keyboard input: the injected key events go into its log and on to the target
// that has the focus (none on a machine without one: the events are only logged).
#include "sim/hw/keys/key_event.h"
#include "sim/hw/keys/key_log.h"
#include "sim/hw/keys/keyboard_focus.h"

namespace sim::hw {

class KeyboardInput {
public:
    void inject(const KeyEvent& event);

    KeyLog& log() { return log_; }
    const KeyLog& log() const { return log_; }
    // The target must outlive its time as focus; null takes the focus from everyone.
    void setFocus(KeyboardFocus* focus) { focus_ = focus; }
    KeyboardFocus* focus() const { return focus_; }

private:
    KeyLog log_;
    KeyboardFocus* focus_ = nullptr;
};

}  // namespace sim::hw
