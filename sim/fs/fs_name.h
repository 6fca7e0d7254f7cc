#pragma once
// Names as the platform compares them.
//
// The platform compares file names without regard to case. Folding ASCII letters is enough for the
// names our programs and factory images use; other characters compare as they are. Letters fold
// to upper case, as the platform's own ordering does, so "A_B" sorts after "AAB".
#include <cstdint>
#include <string>
#include <string_view>

namespace sim::fs {

std::u16string foldName(std::u16string_view name);
bool namesEqual(std::u16string_view a, std::u16string_view b);
// A number equal for names that are equal, so tables can pass over most names unread.
std::uint32_t nameKey(std::u16string_view name);
// Negative, zero or positive as `a` sorts before, with or after `b` when case is ignored.
int compareNames(std::u16string_view a, std::u16string_view b);

}  // namespace sim::fs
