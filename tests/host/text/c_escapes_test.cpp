// The C escapes of quoted scenario texts, and the quoting the transcript prints texts with.
#include "host/text/c_escapes.h"

#include <gtest/gtest.h>

#include <string>

namespace host::text {
namespace {

TEST(EscapesTest, DecodesEveryKindOfEscape) {
    struct Case {
        const char* raw;
        // A std::string because decoded bytes may include zero: "x\0y" is given its length of 3,
        // where a plain C string would end after the x.
        std::string bytes;
    };
    // The raw texts are C++ literals themselves, so each doubled backslash is one in the text.
    // Octal 101 is 65, an 'A', and the 8 after it stays a plain character.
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
        const auto bytes = decodeEscapes(c.raw);
        ASSERT_TRUE(bytes) << c.raw << ": " << bytes.error();
        EXPECT_EQ(*bytes, c.bytes) << c.raw;
    }
}

TEST(EscapesTest, RefusesBadEscapesAndSaysWhy) {
    struct Case {
        const char* raw;
        const char* reason;
    };
    // Each reason is only searched for within the error text. Octal 400 is 256, one more than a
    // byte holds.
    const Case cases[] = {
        {"\\q", "unknown escape \\q"},
        {"ab\\", "a backslash ends the text"},
        {"\\xZZ", "\\x needs one or two hexadecimal digits"},
        {"\\400", "more than a byte"},
    };
    for (const Case& c : cases) {
        const auto bytes = decodeEscapes(c.raw);
        ASSERT_FALSE(bytes) << c.raw;
        EXPECT_NE(bytes.error().find(c.reason), std::string::npos)
            << c.raw << ": " << bytes.error();
    }
}

TEST(EscapesTest, QuotedTextReadsBackToEveryByte) {
    std::string all;
    // The counter is an int, since an 8-bit one would wrap before reaching 256 and never end the
    // loop.
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    all += "0A";  // a hexadecimal digit right after an escaped byte
    const std::string quoted = quoteText(all);
    ASSERT_EQ(quoted.front(), '"');
    ASSERT_EQ(quoted.back(), '"');
    // decodeEscapes takes the text between the quotes, so both are cut off first.
    const auto bytes = decodeEscapes(quoted.substr(1, quoted.size() - 2));
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_EQ(*bytes, all);
    EXPECT_EQ(quoteText("ABC123\r\n\t\"\\\x01"), R"("ABC123\r\n\t\"\\\x01")");
}

}  // namespace
}  // namespace host::text
