#pragma once
// Walking UTF-16 text by code points, for measuring and drawing it.
#include <cstddef>
#include <string_view>

namespace sim::ui::gdi {

// The code point at `at`, which moves past it; a lone surrogate stands for itself.
inline char32_t nextCodePoint(std::u16string_view text, std::size_t& at) {
    const char16_t c = text[at++];
    if (c >= 0xD800 && c < 0xDC00 && at < text.size() && text[at] >= 0xDC00 && text[at] < 0xE000) {
        const char16_t low = text[at++];
        return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (low - 0xDC00);
    }
    return c;
}

}  // namespace sim::ui::gdi
