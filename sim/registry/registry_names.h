#pragma once
// How registry names compare, and the limits on names and nesting.
//
// Key and value names compare with ASCII case folding only: 'A'..'Z' match 'a'..'z', every other
// code unit matches itself. That covers every name the programs use and keeps lookups free of
// folded copies. The limits are the platform's: they also bound what a loaded file can build.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sim::registry {

inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxValueNameLength = 16383;
// How many levels a key can sit below its root.
inline constexpr std::uint32_t kMaxKeyDepth = 512;

constexpr char16_t foldNameCase(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Negative, zero or positive, as the folded names order.
int compareNames(std::u16string_view a, std::u16string_view b);

inline bool namesEqual(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && compareNames(a, b) == 0;
}

// Orders maps of names case-insensitively; transparent, so lookups take a view without copying.
struct NameLess {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const {
        return compareNames(a, b) < 0;
    }
};

}  // namespace sim::registry
