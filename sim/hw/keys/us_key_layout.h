#pragma once
// The US keyboard layout between characters (bytes) and keys: which virtual-key code, with or
// without Shift, types a character, and which character a key types.
//
// Letters are typed on the upper-case letter's key (0x41 ... 0x5A), upper case with Shift;
// digits on their own keys (0x30 ... 0x39), and with Shift the row ")!@#$%^&*(" above them;
// the other punctuation on the keys 0xBA ... 0xC0 and 0xDB ... 0xDE, the second character of
// each pair with Shift. Every other byte (the control characters, space, 0x7F and 0x80 ... 0xFF)
// is typed as the key of its own value without Shift, and such a key types that byte back,
// Shift or not; so Return (0x0D) types "\r", Tab "\t" and Space " ".
//
// Keys that type no character: Shift (0x10), Backspace (0x08, which edits instead), and the
// codes no character is typed on (0x21 ... 0x2F, 0x3A ... 0x40, 0x5B ... 0x7E: navigation,
// numeric pad and function keys).
//
// Typing a byte and reading its key back gives the byte again, except for three kinds of byte
// whose own key means something else: 0x08 (Backspace), 0x10 (Shift), and the bytes 0xBA ...
// 0xC0 and 0xDB ... 0xDE, which share their code with a punctuation key and read back as that
// key's unshifted character.
#include <cstdint>
#include <optional>

#include "platform/keyboard.h"

namespace sim::hw {

inline constexpr std::uint8_t kVkBackspace = 0x08;

struct KeyStroke {
    std::uint8_t virtualKey = 0;
    bool shift = false;
    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// The key that types `character`.
KeyStroke usLayoutKeyFor(std::uint8_t character);
// The character the key types with Shift up or down; nothing for a key that types none.
std::optional<std::uint8_t> usLayoutCharacter(std::uint8_t virtualKey, bool shift);

}  // namespace sim::hw
