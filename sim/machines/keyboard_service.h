#pragma once
// The keyboard calls of one process: injected key events go into its machine's keyboard input,
// stamped with the virtual time, and from there to the focus. Injecting never blocks.
#include <cstdint>

#include "platform/keyboard.h"

namespace sim::machines {

class Machine;

class KeyboardService final : public platform::Keyboard {
public:
    explicit KeyboardService(Machine& machine) : machine_(machine) {}

    void keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                    std::uintptr_t extraInfo) override;

private:
    Machine& machine_;
};

}  // namespace sim::machines
