#pragma once
// Which key types a byte on a US keyboard, and whether Shift is held for it.
//
// Letters type on their upper-case letter's key, digits on theirs, and the shifted digit row
// and the punctuation keys as the layout has them. Every other byte (control characters such as
// tab, line feed and carriage return, space, 0x7F and 0x80 ... 0xFF) is typed as the key of its
// own value without Shift: no character translation takes place.
#include <cstdint>

namespace codewick::scanning {

struct KeyStroke {
    std::uint8_t virtualKey;
    bool shift;
};

KeyStroke keyFor(std::uint8_t byte);

}  // namespace codewick::scanning
