#pragma once
// Key events go into the desktop's keyboard input with SendInput, each as one keyboard input
// with its virtual key, scan code, extended and key-up flags and the caller's value. The
// handheld's "silent" flag (no key click) has no desktop meaning and is dropped: its bit is the
// desktop's flag for typed characters.
#include "platform/keyboard.h"

namespace win32 {

class KeyboardService final : public platform::Keyboard {
public:
    void keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                    std::uintptr_t extraInfo) override;
};

}  // namespace win32
