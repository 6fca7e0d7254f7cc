/*
 * Compares names unit by unit after case folding; the first difference decides.
 */
#include "sim/registry/registry_names.h"

#include <algorithm>

namespace sim::registry {

int compareNames(std::u16string_view a, std::u16string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char16_t left = foldNameCase(a[i]);
        const char16_t right = foldNameCase(b[i]);
        if (left != right) {
            return left < right ? -1 : 1;
        }
    }
    // The shared length matched, so the shorter name sorts first: "Run" comes before "RUNONCE".
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace sim::registry
