#pragma once
// The wildcards of a file search: '*' stands for any run of characters (none included), '?' for
// any one; other characters match themselves, case ignored as the platform compares names.
#include <string_view>

namespace sim::link {

bool nameMatches(std::u16string_view name, std::u16string_view pattern);

}  // namespace sim::link
