/*
 * Tests how debug lines are built from a format text and typed arguments, and how they are cut to
 * a fixed buffer. The conversion table goes through format(), which offers a buffer of full line
 * capacity, while the capacity tests call formatDebugText directly with tiny buffers. The last
 * test takes the whole path through debugPrintf into a Debug that keeps the lines. Capacities
 * count char16_t units and include the terminator.
 */
#include "platform/debug_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/debug.h"

namespace platform {
namespace {

std::u16string format(const char16_t* text, const std::vector<FormatArg>& args) {
    char16_t out[kDebugLineCapacity];
    const std::size_t n = formatDebugText(out, kDebugLineCapacity, text, args.data(), args.size());
    // Building the string from the bare buffer stops at the first zero, so this fails if the
    // returned count includes the terminator or if a zero got into the text.
    EXPECT_EQ(n, std::u16string(out).size());
    return std::u16string(out, n);
}

struct Case {
    const char* what;
    const char16_t* format;
    std::vector<FormatArg> args;
    const char16_t* expected;
};

const char16_t* const kPath = u"\\Program Files\\Codewick\\LastUser.cfg";
// The pointer type matters: it makes this a text argument that happens to be null, where a plain 0
// would be a number.
const char16_t* const kNullText = nullptr;

// An integer's width comes from the conversion, not the argument: %u reads -1 as 4294967295 and
// keeps 5 of 0x100000005. Conversions that cannot be carried out are copied as they stand, but
// they differ in what they consume. An unknown one takes no argument, while one that meets the
// wrong kind uses it up, so in "%s|%d|%u" the 8 still reaches %u.
TEST(FormatDebugText, FormatsEachConversionAsTheHandheldWould) {
    const Case cases[] = {
        {"unsigned in a diagnostic",
         u"ERROR: Scan error code %u\r\n",
         {5u},
         u"ERROR: Scan error code 5\r\n"},
        {"several arguments in order", u"%u.%u s", {3, 0}, u"3.0 s"},
        {"negative int as %u reads 32 bits", u"%u", {-1}, u"4294967295"},
        {"negative int as %d", u"%d", {-42}, u"-42"},
        {"most negative 32-bit", u"%d", {std::numeric_limits<std::int32_t>::min()}, u"-2147483648"},
        {"zero-padded hex", u"0x%08X\r\n", {0x1A2B}, u"0x00001A2B\r\n"},
        {"negative int as %X reads 32 bits", u"%08X", {-1}, u"FFFFFFFF"},
        {"lower-case hex", u"%x", {0xBEEFu}, u"beef"},
        {"space-padded width", u"[%5u]", {42u}, u"[   42]"},
        {"zero padding after the sign", u"%05d", {-42}, u"-0042"},
        {"width narrower than the number", u"%2u", {12345u}, u"12345"},
        {"64-bit size: 32 GB",
         u" Card total size: %I64u\r\n",
         {34359738368ull},
         u" Card total size: 34359738368\r\n"},
        {"64-bit signed minimum",
         u"%I64d",
         {std::numeric_limits<std::int64_t>::min()},
         u"-9223372036854775808"},
        {"64-bit hex", u"%I64X", {0xFFFFFFFFFFFFFFFFull}, u"FFFFFFFFFFFFFFFF"},
        {"%I64u of a 32-bit int is zero-extended", u"%I64u", {-1}, u"4294967295"},
        {"%I64d of a 32-bit int keeps its value", u"%I64d", {-1}, u"-1"},
        {"64-bit argument without the prefix keeps its low 32 bits",
         u"%u",
         {std::uint64_t{0x100000005}},
         u"5"},
        {"wide path",
         u"ERROR reading file %s",
         {kPath},
         u"ERROR reading file \\Program Files\\Codewick\\LastUser.cfg"},
        {"wide text beyond ASCII",
         u"%s saved.",
         {u"Profil \u00C5 \u6587"},
         u"Profil \u00C5 \u6587 saved."},
        {"null string", u"%s", {kNullText}, u"(null)"},
        {"padded string", u"[%8s]", {u"abc"}, u"[     abc]"},
        {"character", u"key %c", {u'A'}, u"key A"},
        {"zero character prints nothing", u"a%cb", {0}, u"ab"},
        {"percent sign", u"100%%", {}, u"100%"},
        {"lone percent at the end", u"50%", {}, u"50%"},
        {"conversion with no argument left", u"%u and %s", {7u}, u"7 and %s"},
        {"padded conversion with no argument", u"%08X", {}, u"%08X"},
        {"unknown conversions use no argument",
         u"%f %5.2f %-5d %lu|%u",
         {9u},
         u"%f %5.2f %-5d %lu|9"},
        {"size prefix on a string is unknown", u"%I64s", {u"x"}, u"%I64s"},
        {"argument of the wrong kind is used up", u"%s|%d|%u", {7u, u"text", 8u}, u"%s|%d|8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format(c.format, c.args), c.expected) << c.what;
    }
}

// With capacity 4, "ABCDEF" keeps three characters and the terminator. The cut may fall inside a
// number or its padding: "n=%u" with 123456 becomes "n=12" at capacity 5. Capacity 1 leaves room
// for the terminator alone.
TEST(FormatDebugText, CutsTheTextToTheCapacityAndAlwaysTerminates) {
    struct Cut {
        const char16_t* format;
        std::vector<FormatArg> args;
        std::size_t capacity;
        const char16_t* expected;
    };
    const Cut cuts[] = {
        {u"ABCDEF", {}, 4, u"ABC"},
        {u"ABC", {}, 4, u"ABC"},
        {u"n=%u", {123456u}, 5, u"n=12"},
        {u"%08X", {0x1A}, 5, u"0000"},
        {u"%s!", {kPath}, 3, u"\\P"},
        {u"%%%%", {}, 2, u"%"},
        {u"ABC", {}, 1, u""},
    };
    for (const Cut& c : cuts) {
        // The buffer is one longer than the capacity so a write past the end shows.
        std::vector<char16_t> out(c.capacity + 1, u'#');
        const std::size_t n =
            formatDebugText(out.data(), c.capacity, c.format, c.args.data(), c.args.size());
        const std::u16string expected = c.expected;
        // The result is the length actually written, not the length the full text would have
        // needed as with snprintf.
        EXPECT_EQ(n, expected.size()) << c.capacity;
        EXPECT_EQ(std::u16string(out.data()), expected) << c.capacity;
        EXPECT_EQ(out[c.capacity], u'#') << c.capacity;
    }
}

TEST(FormatDebugText, ZeroCapacityWritesNothing) {
    char16_t out[2] = {u'#', u'#'};
    const FormatArg arg(5u);
    EXPECT_EQ(formatDebugText(out, 0, u"%u", &arg, 1), 0u);
    // Without any capacity there is no room even for a terminator, so the buffer must stay
    // untouched.
    EXPECT_EQ(out[0], u'#');
}

class RecordingDebug : public Debug {
public:
    // Copies the text, because the caller's line buffer may be gone once the call returns.
    void outputDebugString(const char16_t* text) override { lines.emplace_back(text); }
    std::vector<std::u16string> lines;
};

TEST(DebugPrintf, FormatsOnTheStackAndCutsLongLines) {
    RecordingDebug debug;
    const std::uint32_t code = 0x1A2B;
    char16_t name[] = u"Profile 2";  // a writable buffer decays to char16_t*
    const std::u16string longText(600, u'x');

    debugPrintf(debug, u"ERROR in ReadFile\r\n");
    debugPrintf(debug, u"InitializeBarcodeCommunications ErrorCode: 0x%08X\r\n", code);
    debugPrintf(debug, u"%s: %I64u bytes, status %d\r\n", name, std::uint64_t{34359738368}, -1);
    debugPrintf(debug, u"%s\r\n", longText.c_str());

    ASSERT_EQ(debug.lines.size(), 4u);
    EXPECT_EQ(debug.lines[0], u"ERROR in ReadFile\r\n");
    EXPECT_EQ(debug.lines[1], u"InitializeBarcodeCommunications ErrorCode: 0x00001A2B\r\n");
    EXPECT_EQ(debug.lines[2], u"Profile 2: 34359738368 bytes, status -1\r\n");
    // The cut removes the end of the line, so the closing "\r\n" is lost as well. This expects 600
    // characters to be enough to fill the buffer, so a larger kDebugLineCapacity needs a longer
    // text here.
    EXPECT_EQ(debug.lines[3], std::u16string(kDebugLineCapacity - 1, u'x'));
}

}  // namespace
}  // namespace platform
