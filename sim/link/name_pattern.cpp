/*
 * Matches a file name against a wildcard pattern in one left-to-right scan, going back to the last
 * star on a mismatch.
 */
#include "sim/link/name_pattern.h"

#include <cstddef>

#include "sim/fs/fs_name.h"

namespace sim::link {

bool nameMatches(std::u16string_view name, std::u16string_view pattern) {
    // Greedy with one step back to the last '*': linear in practice, never exponential.
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t star = std::u16string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == u'?' || fs::namesEqual(name.substr(n, 1), pattern.substr(p, 1)))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (star != std::u16string_view::npos) {
            // The last star takes in one more character and the rest is tried again: for a.b.txt
            // against *.txt, resume goes 1, 2, 3 before .txt fits.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace sim::link
