#pragma once
// One key event as it entered a machine's keyboard input: the arguments of the injection and
// the virtual time it happened at.
#include <cstdint>

#include "platform/keyboard.h"
#include "sim/kernel/virtual_time.h"

namespace sim::hw {

struct KeyEvent {
    kernel::Micros time = 0;
    std::uint8_t virtualKey = 0;
    std::uint8_t scanCode = 0;
    std::uint32_t flags = 0;
    std::uintptr_t extraInfo = 0;

    bool keyUp() const { return (flags & platform::kKeyEventKeyUp) != 0; }
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace sim::hw
