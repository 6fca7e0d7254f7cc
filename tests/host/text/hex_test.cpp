/*
 * Checks hex writing and reading against literal tables: appendHex with a digit count and letter
 * case, hexByte with its 0x prefix, and hexDigitValue over accepted and refused characters.
 */
#include "host/text/hex.h"

#include <gtest/gtest.h>

#include <string>

namespace host::text {
namespace {

TEST(HexTest, WritesDigitsWithLeadingZerosInEitherCase) {
    struct Case {
        std::uint32_t value;
        int digits;
        HexCase letters;
        const char* text;
    };
    const Case cases[] = {
        {0x1B, 2, HexCase::Upper, "1B"},
        {0x1B, 8, HexCase::Lower, "0000001b"},
        {0x5, 1, HexCase::Upper, "5"},
        {0xDEADBEEF, 8, HexCase::Upper, "DEADBEEF"},
        {0xD800, 4, HexCase::Lower, "d800"},
        {0x1234, 2, HexCase::Upper, "34"},  // only the digits asked for
    };
    for (const Case& c : cases) {
        // The leading ">" shows that appendHex adds to the string and keeps what it already held.
        std::string out = ">";
        appendHex(out, c.value, c.digits, c.letters);
        EXPECT_EQ(out, std::string(">") + c.text);
    }
    EXPECT_EQ(hexByte(0x03), "0x03");
    EXPECT_EQ(hexByte(0xFE), "0xFE");
}

TEST(HexTest, ReadsEitherCaseAndRefusesTheRest) {
    const std::string digits = "0123456789abcdefABCDEF";
    const int values[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                          11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        EXPECT_EQ(hexDigitValue(digits[i]), values[i]) << digits[i];
    }
    // The explicit length 9 keeps the NUL in the string; '/' before '0' and ':' after '9' probe
    // the edges of the digit range.
    for (const char c : std::string("gG/:@`x \0", 9)) {
        EXPECT_EQ(hexDigitValue(c), -1) << static_cast<int>(c);
    }
}

}  // namespace
}  // namespace host::text
