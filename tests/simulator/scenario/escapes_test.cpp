// The C escapes of quoted scenario texts, and the quoting the transcript prints texts with.
#include "simulator/scenario/escapes.h"

#include <gtest/gtest.h>

#include <string>

namespace simulator {
namespace {

TEST(EscapesTest, DecodesEveryKindOfEscape) {
    struct Case {
        const char* raw;
        std::string bytes;
    };
    // The raw texts double their backslashes so that the decoder, not the compiler, sees the
    // escapes. In "\\1018" the digits 101 are octal for 'A' and the 8 stays text. Results with a
    // null byte need an explicit length, or the string would end there.
    const Case cases[] = {
        {"ABC123\\r", "ABC123\r"},
        {"a\\tb\\nc", "a\tb\nc"},
        {"\\\\ \\\" \\' \\?", "\\ \" ' ?"},
        {"\\a\\b\\f\\v", "\a\b\f\v"},
        {"\\0", std::string(1, '\0')},
        {"x\\0y", std::string("x\0y", 3)},
        {"\\101\\1018", "AA8"},  // octal takes three digits at most
        {"\\377", "\xFF"},
        {"\\x41B", "AB"},  // hexadecimal takes two digits at most
        {"\\x7", "\x07"},
        {"\\xe9", "\xE9"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string bytes;
        std::string error;
        EXPECT_TRUE(decodeEscapes(c.raw, &bytes, &error)) << c.raw << ": " << error;
        EXPECT_EQ(bytes, c.bytes) << c.raw;
    }
}

TEST(EscapesTest, RefusesBadEscapesAndSaysWhy) {
    struct Case {
        const char* raw;
        const char* reason;
    };
    // Octal 400 is 256, one more than a byte holds.
    const Case cases[] = {
        {"\\q", "unknown escape \\q"},
        {"ab\\", "a backslash ends the text"},
        {"\\xZZ", "\\x needs one or two hexadecimal digits"},
        {"\\400", "more than a byte"},
    };
    for (const Case& c : cases) {
        std::string bytes = "untouched";
        std::string error;
        EXPECT_FALSE(decodeEscapes(c.raw, &bytes, &error)) << c.raw;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.raw << ": " << error;
        // A refused text leaves the output as it was, without the part decoded before the bad
        // escape.
        EXPECT_EQ(bytes, "untouched");
    }
}

TEST(EscapesTest, QuotedTextReadsBackToEveryByte) {
    std::string all;
    // The counter is an int because an 8-bit one would never reach 256.
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    all += "0A";  // a hexadecimal digit right after an escaped byte
    const std::string quoted = quoteText(all);
    ASSERT_EQ(quoted.front(), '"');
    ASSERT_EQ(quoted.back(), '"');
    std::string bytes;
    std::string error;
    // The decoder takes only what stands between the quotes, so both are cut off first.
    ASSERT_TRUE(decodeEscapes(quoted.substr(1, quoted.size() - 2), &bytes, &error)) << error;
    EXPECT_EQ(bytes, all);
    // Characters with a short escape of their own get it, and another control byte gets two
    // hexadecimal digits.
    EXPECT_EQ(quoteText("ABC123\r\n\t\"\\\x01"), R"("ABC123\r\n\t\"\\\x01")");
}

}  // namespace
}  // namespace simulator
