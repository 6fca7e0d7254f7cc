/*
 * Converts between UTF-8 and UTF-16 by way of single code points. The two firstCodePoint functions
 * decode and judge the front of a text, the append functions encode one point, and convert joins
 * them in a loop shared by the replacing and the exact conversions. Those differ only in whether
 * an ill-formed piece ends the loop or goes out as the replacement character.
 */
#include "host/text/utf.h"

#include <cstdint>

namespace host::text {

namespace {

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// What a UTF-8 lead byte begins: how many bytes, its own bits, and the range its second byte
// must fall in. The narrower second ranges are what keep out overlong forms (E0, F0), encoded
// surrogates (ED) and values past U+10FFFF (F4); C0, C1 and F5-FF lead nothing.
struct LeadByte {
    std::uint8_t first;
    std::uint8_t last;
    std::uint8_t length;
    std::uint8_t secondLow;
    std::uint8_t secondHigh;
};
constexpr LeadByte kLeads[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// Null also for a stray continuation byte, 80 to BF, which lies below the first range of the
// table.
const LeadByte* leadOf(std::uint8_t byte) {
    for (const LeadByte& lead : kLeads) {
        if (byte >= lead.first && byte <= lead.last) {
            return &lead;
        }
    }
    return nullptr;
}

// The length tells the caller how much to skip. It must be at least 1, or the loops that walk a
// text would never end.
constexpr CodePoint illFormed(std::size_t length) {
    return {kReplacement, length, false};
}

// Converts piece by piece; false at the first ill-formed piece when `exact`.
template <class From, class To, class Append>
bool convert(From text, To& out, bool exact, Append append) {
    // Only a first guess at the size: one UTF-16 unit can become three UTF-8 bytes, and the string
    // then grows as it is appended to.
    out.reserve(text.size());
    while (!text.empty()) {
        const CodePoint point = firstCodePoint(text);
        if (!point.wellFormed && exact) {
            return false;
        }
        append(out, point.value);
        text.remove_prefix(point.length);
    }
    return true;
}

}  // namespace

CodePoint firstCodePoint(std::u16string_view text) {
    const char32_t unit = text.front();
    if (isHighSurrogate(unit)) {
        // The size is tested before text[1] is read. Only the high surrogate is consumed, so the
        // unit after it is decoded afresh: D800 0041 gives U+FFFD and then "A".
        if (text.size() < 2 || !isLowSurrogate(text[1])) {
            return illFormed(1);
        }
        // Each surrogate carries ten bits of the value above 0x10000. D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600.
        return {0x10000 + ((unit - 0xD800) << 10) + (text[1] - 0xDC00u), 2, true};
    }
    if (isLowSurrogate(unit)) {
        return illFormed(1);
    }
    return {unit, 1, true};
}

CodePoint firstCodePoint(std::string_view text) {
    const auto byte = static_cast<std::uint8_t>(text.front());
    if (byte < 0x80) {
        return {byte, 1, true};
    }
    const LeadByte* lead = leadOf(byte);
    if (lead == nullptr) {
        return illFormed(1);
    }
    // Strips the length marker from the lead byte: the mask is 0x1F for two bytes, 0x0F for three
    // and 0x07 for four.
    char32_t value = byte & (0x7Fu >> lead->length);
    for (std::size_t i = 1; i < lead->length; ++i) {
        if (i >= text.size()) {
            return illFormed(i);
        }
        const auto next = static_cast<std::uint8_t>(text[i]);
        const std::uint8_t low = i == 1 ? lead->secondLow : 0x80;
        const std::uint8_t high = i == 1 ? lead->secondHigh : 0xBF;
        // The byte that does not fit is left out of the piece, since it may start a character of
        // its own: E6 41 gives U+FFFD and then "A".
        if (next < low || next > high) {
            return illFormed(i);
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3Fu);
    }
    return {value, lead->length, true};
}

// The point is not checked here. convert passes only what firstCodePoint returned, which is a
// valid code point or the replacement character.
void appendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t point) {
    if (point < 0x10000) {
        out += static_cast<char16_t>(point);
    } else {
        // The reverse of the surrogate sum in firstCodePoint: 0x1F600 leaves 0xF600, whose upper
        // ten bits give D83D and lower ten DE00.
        point -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (point >> 10));
        out += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
    }
}

bool isWellFormed(std::u16string_view text) {
    while (!text.empty()) {
        const CodePoint point = firstCodePoint(text);
        if (!point.wellFormed) {
            return false;
        }
        text.remove_prefix(point.length);
    }
    return true;
}

std::string utf8(std::u16string_view text) {
    std::string out;
    // The result needs no look: without `exact`, convert cannot return false.
    convert(text, out, false, &appendUtf8);
    return out;
}

std::u16string utf16(std::string_view text) {
    std::u16string out;
    convert(text, out, false, &appendUtf16);
    return out;
}

Result<std::string> exactUtf8(std::u16string_view text) {
    std::string out;
    // On failure `out` holds the part converted before the bad unit; it is dropped, so a caller
    // gets the whole text or none of it.
    if (!convert(text, out, true, &appendUtf8)) {
        return fail("the text holds an unpaired surrogate");
    }
    return out;
}

Result<std::u16string> exactUtf16(std::string_view text) {
    std::u16string out;
    if (!convert(text, out, true, &appendUtf16)) {
        return fail("the text is not UTF-8");
    }
    return out;
}

}  // namespace host::text
