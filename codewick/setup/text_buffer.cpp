/*
 * Appends text and decimal numbers to a fixed buffer, one character at a time through a single
 * bounds check.
 */
#include "codewick/setup/text_buffer.h"

namespace codewick::setup {

TextBuffer& TextBuffer::append(const char16_t* text) {
    for (; *text != u'\0'; ++text) {
        put(*text);
    }
    return *this;
}

TextBuffer& TextBuffer::appendNumber(std::uint32_t value) {
    // Ten digits hold any 32-bit value.
    std::array<char16_t, 10> reversed{};
    std::size_t count = 0;
    // Digits come out last first, so 305 is held as 5, 0, 3 and put backwards; 0 still gives one
    // digit.
    do {
        reversed[count++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        put(reversed[--count]);
    }
    return *this;
}

void TextBuffer::put(char16_t c) {
    // Stops at 95 characters, so the zero in the last place stays as the terminator.
    if (length_ + 1 < kCapacity) {
        buffer_[length_++] = c;
    }
}

}  // namespace codewick::setup
