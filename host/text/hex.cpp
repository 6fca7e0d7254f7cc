/*
 * Converts between numbers and hexadecimal digits, one digit at a time.
 */
#include "host/text/hex.h"

namespace host::text {

char hexDigit(unsigned nibble, HexCase letters) {
    constexpr char kUpper[] = "0123456789ABCDEF";
    constexpr char kLower[] = "0123456789abcdef";
    return (letters == HexCase::Upper ? kUpper : kLower)[nibble & 0xF];
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

void appendHex(std::string& out, std::uint64_t value, int digits, HexCase letters) {
    // The shift starts at the top digit: for two digits of 0x1B it is 4, then 0, giving "1" and
    // "B". Higher digits are dropped, and more than 16 would shift beyond the value's width.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        out += hexDigit((value >> shift) & 0xF, letters);
    }
}

std::string hexByte(std::uint8_t value) {
    std::string out = "0x";
    appendHex(out, value, 2);
    return out;
}

}  // namespace host::text
