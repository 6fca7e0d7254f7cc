/*
 * Reads a version number out of the boot loader's information block by first rebuilding its wide
 * characters and then scanning them for digits.
 */
#include "infoquery/boot_version.h"

namespace infoquery {

namespace {

constexpr bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

std::uint32_t parseBootVersion(const char16_t* text, std::size_t count) {
    if (count > platform::kBootLoaderVersionChars) {
        count = platform::kBootLoaderVersionChars;
    }
    std::size_t i = 0;
    while (i < count && text[i] != 0 && !isDigit(text[i])) {
        ++i;
    }
    // At most 8 digits: the number always fits 32 bits.
    std::uint32_t version = 0;
    // No test for the terminator is needed here, as it is not a digit. "v2.10" skips the "v",
    // takes 2 and stops at the point, giving 2.
    while (i < count && isDigit(text[i])) {
        version = version * 10 + static_cast<std::uint32_t>(text[i] - u'0');
        ++i;
    }
    return version;
}

std::uint32_t bootVersionFromInfo(const std::uint8_t (&info)[platform::kBootLoaderInfoSize]) {
    char16_t text[platform::kBootLoaderVersionChars];
    for (std::size_t i = 0; i < platform::kBootLoaderVersionChars; ++i) {
        // Putting each character together from two bytes makes the block's alignment irrelevant:
        // 39 00 becomes u'9'.
        const std::size_t at = platform::kBootLoaderVersionOffset + 2 * i;
        text[i] = static_cast<char16_t>(info[at] | info[at + 1] << 8);
    }
    return parseBootVersion(text, platform::kBootLoaderVersionChars);
}

}  // namespace infoquery
