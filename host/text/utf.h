#pragma once
// UTF-16 and UTF-8: the one way host-side code turns a machine's text (UTF-16, as programs
// write it) into the host's (UTF-8: files, transcripts, JSON) and back.
//
// Well-formed UTF-16 is a unit outside D800-DFFF, or a high surrogate (D800-DBFF) followed by a
// low one (DC00-DFFF). Well-formed UTF-8 is the shortest encoding of a code point up to
// U+10FFFF that is not a surrogate. Everything else is ill-formed: an unpaired high or low
// surrogate (a low one before a high one is two unpaired units), an overlong form, an encoded
// surrogate, a value past U+10FFFF, a sequence cut short, a stray continuation byte.
//
// The policy, in both directions: each ill-formed piece stands for one U+FFFD. A piece is one
// UTF-16 unit, or in UTF-8 the longest start of a sequence that could still have become
// well-formed (so "\xE6\x97" cut short is one piece, "\xC0\xAF" two). utf8() and utf16()
// replace and never fail: for texts that are shown (reports, transcripts, snapshots), where a
// program may have set any 16-bit units. exactUtf8() and exactUtf16() fail instead: for texts
// that must come back unchanged (host file names, a script's arguments).
#include <cstddef>
#include <string>
#include <string_view>

#include "host/result.h"

namespace host::text {

inline constexpr char32_t kReplacement = 0xFFFD;

// The code point at the front of a text and how many units or bytes it takes. An ill-formed
// piece reads as kReplacement with `wellFormed` false.
struct CodePoint {
    char32_t value = 0;
    std::size_t length = 0;
    bool wellFormed = false;
};

// The first code point of `text`, which must not be empty.
CodePoint firstCodePoint(std::u16string_view text);
CodePoint firstCodePoint(std::string_view text);

// Appends a code point up to U+10FFFF that is not a surrogate.
void appendUtf8(std::string& out, char32_t point);
void appendUtf16(std::u16string& out, char32_t point);

bool isWellFormed(std::u16string_view text);

std::string utf8(std::u16string_view text);
std::u16string utf16(std::string_view text);
Result<std::string> exactUtf8(std::u16string_view text);
Result<std::u16string> exactUtf16(std::string_view text);

}  // namespace host::text
