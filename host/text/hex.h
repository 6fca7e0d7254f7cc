#pragma once
// Hexadecimal digits, written and read: wire traces and messages write capitals ("1B"), the
// registry's text format small letters ("0x0000001b"); both read either.
#include <cstdint>
#include <string>

namespace host::text {

enum class HexCase { Upper, Lower };

// The digit of a value 0 to 15.
char hexDigit(unsigned nibble, HexCase letters = HexCase::Upper);
// The value of a hexadecimal digit in either case, or -1 for any other character.
int hexDigitValue(char c);
// `digits` digits of `value`, the most significant first, with leading zeros.
void appendHex(std::string& out, std::uint64_t value, int digits, HexCase letters = HexCase::Upper);
// "0x" and two capital digits: how messages show a byte ("code type 0x03").
std::string hexByte(std::uint8_t value);

}  // namespace host::text
