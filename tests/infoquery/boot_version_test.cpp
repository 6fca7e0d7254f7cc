// The boot loader version from its text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "infoquery/boot_version.h"

namespace infoquery {
namespace {

TEST(BootVersionTest, FirstRunOfDigitsWithinEightCharacters) {
    struct Case {
        std::u16string text;
        std::uint32_t version;
    };
    const Case cases[] = {
        {u"12.07", 12},
        {u"BL v9.1", 9},
        {u"ABCDEFG9", 9},           // the digit is the 8th character
        {u"ABCDEFGH9", 0},          // more than 8 characters before the digits
        {u"1234567890", 12345678},  // digits stop at the 8th character
        {u"Boot", 0},
        {u"", 0},
        {std::u16string(u"AB\0"
                        u"7",
                        4),
         0},  // the text ends at its terminator
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseBootVersion(c.text.data(), c.text.size()), c.version)
            << std::string(c.text.begin(), c.text.end());
    }
}

TEST(BootVersionTest, ReadsTheWideTextAtByte32OfTheInformation) {
    std::uint8_t info[platform::kBootLoaderInfoSize];
    std::memset(info, '7', sizeof info);  // digits everywhere but in the text itself
    const char16_t text[] = u"V 8.";
    for (std::size_t i = 0; i < 8; ++i) {
        const char16_t c = i < 4 ? text[i] : u'x';
        info[32 + 2 * i] = static_cast<std::uint8_t>(c & 0xFF);
        info[32 + 2 * i + 1] = static_cast<std::uint8_t>(c >> 8);
    }
    EXPECT_EQ(bootVersionFromInfo(info), 8u);
}

}  // namespace
}  // namespace infoquery
