#pragma once
// Keyboard input: injecting key events into the system's keyboard input, as a hardware keyboard
// would produce them.
//
// An injected event goes to the application that has the keyboard focus, in order, after every
// event injected before it. The call does not wait for the application to take the key, so a
// program may inject a whole text in one burst.
#include <cstdint>

namespace platform {

// Flags of keybdEvent.
inline constexpr std::uint32_t kKeyEventExtendedKey = 0x0001;
// The key goes up; without it the key goes down.
inline constexpr std::uint32_t kKeyEventKeyUp = 0x0002;
// No key click.
inline constexpr std::uint32_t kKeyEventSilent = 0x0004;

// Virtual-key codes beyond those of platform/messages.h that keyboard programs name.
inline constexpr std::uint8_t kVkShift = 0x10;
inline constexpr std::uint8_t kVkControl = 0x11;

class Keyboard {
public:
    virtual ~Keyboard() = default;

    // One key event: its virtual-key code, its scan code (0 when the caller has none), the
    // kKeyEvent... flags and a value of the caller's own that travels with the event.
    virtual void keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                            std::uintptr_t extraInfo) = 0;
};

}  // namespace platform
