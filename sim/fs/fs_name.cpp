/*
 * Folds a to z one unit at a time and builds equality, ordering and the key on that same folding,
 * so names that compare equal also share a key.
 */
#include "sim/fs/fs_name.h"

#include <algorithm>

namespace sim::fs {

namespace {

char16_t foldUnit(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

}  // namespace

std::u16string foldName(std::u16string_view name) {
    std::u16string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), foldUnit);
    return folded;
}

bool namesEqual(std::u16string_view a, std::u16string_view b) {
    return compareNames(a, b) == 0;
}

// Different names can share a key too, so a match still has to be confirmed with namesEqual.
std::uint32_t nameKey(std::u16string_view name) {
    std::uint32_t key = 2166136261u;  // FNV-1a over the folded units
    for (char16_t unit : name) {
        key = (key ^ foldUnit(unit)) * 16777619u;
    }
    return key;
}

int compareNames(std::u16string_view a, std::u16string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char16_t x = foldUnit(a[i]);
        const char16_t y = foldUnit(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    // One name is a prefix of the other here, and the shorter sorts first: "ab" comes before
    // "ABC".
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace sim::fs
