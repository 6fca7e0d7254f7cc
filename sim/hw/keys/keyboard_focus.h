#pragma once
// Whatever has a machine's keyboard focus: it receives every injected key event, in order, as
// the event is injected. The notes application is the handheld's focus unless another target
// is set.
#include "sim/hw/keys/key_event.h"

namespace sim::hw {

class KeyboardFocus {
public:
    virtual ~KeyboardFocus() = default;
    virtual void keyEvent(const KeyEvent& event) = 0;
};

}  // namespace sim::hw
