/*
 * Decodes UTF-16 in one pass and writes each code point as one to four UTF-8 bytes. The loop joins
 * surrogate pairs, replaces lone halves with U+FFFD and hands each result to append, which
 * therefore gets no surrogate values.
 */
#include "sim/ui/driver/utf8_text.h"

#include <cstdint>

namespace sim::ui {

namespace {

void append(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::string utf8Text(std::u16string_view text) {
    constexpr std::uint32_t kReplacement = 0xFFFD;
    std::string out;
    // A first guess only: one unit can become three bytes, so the string may still grow.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint32_t u = text[i];
        // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The length test comes
        // before text[i + 1] is read, so a high half at the very end falls through to the
        // replacement.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            append(out, 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00u));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            append(out, kReplacement);
        } else {
            append(out, u);
        }
    }
    return out;
}

}  // namespace sim::ui
