#pragma once
// The battery microcontroller's firmware version as the handheld's battery driver reports it
// ("1.1.6"), turned into two digits (16). Only the form "x.d.d" is understood; the first
// character is not examined.
#include <cstdint>

namespace desktop {

// Characters of the buffer the version is read into (12 bytes, zeroed before the read).
inline constexpr std::uint32_t kPicVersionChars = 6;

// 10 x the second digit + the third; 0 for anything else (a longer or shorter text, a missing
// value).
std::uint32_t parsePicVersion(const char16_t (&text)[kPicVersionChars]);

}  // namespace desktop
