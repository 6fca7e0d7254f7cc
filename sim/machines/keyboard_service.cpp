/*
 * Turns a process's key call into one event, stamped with the scheduler's current time, and
 * injects it into the keyboard input shared by the whole machine.
 */
#include "sim/machines/keyboard_service.h"

#include "sim/machines/machine.h"

namespace sim::machines {

void KeyboardService::keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode,
                                 std::uint32_t flags, std::uintptr_t extraInfo) {
    // Held until return, so the injection happens inside the call; the time is read after entering
    // it.
    const kernel::CallScope scope = machine_.scheduler().enterCall("keybdEvent", virtualKey);
    machine_.keyboardInput().inject({.time = machine_.scheduler().now(),
                                     .virtualKey = virtualKey,
                                     .scanCode = scanCode,
                                     .flags = flags,
                                     .extraInfo = extraInfo});
}

}  // namespace sim::machines
