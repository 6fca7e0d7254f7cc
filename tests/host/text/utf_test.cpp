// UTF-16 and UTF-8 both ways: well-formed text exactly, each ill-formed piece as one U+FFFD
// (or a failure, for the exact conversions).
#include "host/text/utf.h"

#include <gtest/gtest.h>

#include <string>

namespace host::text {
namespace {

// U+FFFD encoded as UTF-8, joined into the expected narrow strings below.
const std::string kFffd = "\xEF\xBF\xBD";

TEST(UtfTest, WellFormedTextGoesBothWaysUnchanged) {
    struct Case {
        const char* name;
        std::u16string wide;
        std::string narrow;
    };
    // The NUL row uses the count constructors because a plain literal converted to a string would
    // stop at its first NUL and repeat the empty row.
    const Case cases[] = {
        {"empty", u"", ""},
        {"ASCII", u"LastUser.cfg", "LastUser.cfg"},
        {"two bytes", u"\u00E9", "\xC3\xA9"},
        {"three bytes", u"\u65E5\u672C", "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"last of the BMP", u"\uFFFF", "\xEF\xBF\xBF"},
        {"astral", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"last code point", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {"NUL", std::u16string(1, u'\0'), std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8(c.wide), c.narrow);
        EXPECT_EQ(utf16(c.narrow), c.wide);
        const auto narrow = exactUtf8(c.wide);
        // The assertion ends the test before an empty result is dereferenced, and error() is
        // evaluated only when the assertion fails.
        ASSERT_TRUE(narrow) << narrow.error();
        EXPECT_EQ(*narrow, c.narrow);
        const auto wide = exactUtf16(c.narrow);
        ASSERT_TRUE(wide) << wide.error();
        EXPECT_EQ(*wide, c.wide);
        EXPECT_TRUE(isWellFormed(c.wide));
    }
}

TEST(UtfTest, EachUnpairedSurrogateIsOneReplacement) {
    struct Case {
        const char* name;
        std::u16string wide;
        std::string shown;
    };
    const Case cases[] = {
        {"unpaired high", {u'A', 0xD800, u'B'}, "A" + kFffd + "B"},
        {"high at the end", {u'A', 0xDBFF}, "A" + kFffd},
        {"unpaired low", {0xDC00, u'B'}, kFffd + "B"},
        {"reversed pair", {0xDC00, 0xD800}, kFffd + kFffd},
        {"two highs then a low", {0xD800, 0xD83D, 0xDE00}, kFffd + "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8(c.wide), c.shown);
        const auto exact = exactUtf8(c.wide);
        ASSERT_FALSE(exact);
        EXPECT_EQ(exact.error(), "the text holds an unpaired surrogate");
        EXPECT_FALSE(isWellFormed(c.wide));
    }
}

TEST(UtfTest, EachIllFormedUtf8PieceIsOneReplacement) {
    struct Case {
        const char* name;
        std::string narrow;
        std::u16string shown;
    };
    // A piece is the longest start of a valid sequence, or a single byte. E6 97 could have gone
    // on, so it gives one replacement; E0 80 could not, so E0, 80 and AF give three. Literals are
    // split before "b" and "A" because a hex escape would otherwise swallow those letters as
    // further digits.
    const Case cases[] = {
        {"never a UTF-8 byte",
         "a\xFF"
         "b",
         u"a\uFFFDb"},
        {"stray continuation", "a\x80", u"a\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated three bytes", "\xE6\x97", u"\uFFFD"},
        {"truncated before ASCII",
         "\xF0\x9F\x98"
         "A",
         u"\uFFFDA"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf16(c.narrow), c.shown);
        const auto exact = exactUtf16(c.narrow);
        ASSERT_FALSE(exact);
        EXPECT_EQ(exact.error(), "the text is not UTF-8");
    }
}

TEST(UtfTest, FirstCodePointSaysHowLongThePieceIs) {
    // The length counts code units of the input: two UTF-16 units for the pair, with the x after
    // it left out.
    const CodePoint pair = firstCodePoint(std::u16string_view(u"\U0001F600x"));
    EXPECT_EQ(pair.value, U'\U0001F600');
    EXPECT_EQ(pair.length, 2u);
    EXPECT_TRUE(pair.wellFormed);
    // For bytes it counts bytes: the three that begin a four-byte sequence form one ill-formed
    // piece, so a caller stepping by length passes them together.
    const CodePoint cut = firstCodePoint(std::string_view("\xF0\x9F\x98"));
    EXPECT_EQ(cut.value, kReplacement);
    EXPECT_EQ(cut.length, 3u);
    EXPECT_FALSE(cut.wellFormed);
}

}  // namespace
}  // namespace host::text
