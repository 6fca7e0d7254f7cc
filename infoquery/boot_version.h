#pragma once
// The boot loader's version number from its version text: the first run of decimal digits
// within the text's first 8 characters ("12.3" gives 12, "BL 9" gives 9). The text ends early at
// a terminator; no digit within the 8 characters gives 0.
#include <cstddef>
#include <cstdint>

#include "platform/device_io.h"

namespace infoquery {

// `text` holds `count` characters (only the first kBootLoaderVersionChars are looked at).
std::uint32_t parseBootVersion(const char16_t* text, std::size_t count);

// The version from the boot loader information of the kernel's I/O control: the wide text at
// byte kBootLoaderVersionOffset of the kBootLoaderInfoSize bytes, read little-endian.
std::uint32_t bootVersionFromInfo(const std::uint8_t (&info)[platform::kBootLoaderInfoSize]);

}  // namespace infoquery
