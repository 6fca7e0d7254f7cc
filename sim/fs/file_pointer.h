#pragma once
// Moving a file pointer, the same for every kind of open file.
#include <cstdint>

namespace sim::fs {

// Moves `*position` by `distance` from the start (kFileBegin), itself (kFileCurrent) or `size`
// (kFileEnd). A position past the end is allowed (a later write fills the gap with zeros); one
// before the start, one that overflows, or an unknown method is kErrorInvalidParameter and leaves
// `*position` as it was. `*newPosition` (when given) gets the result.
std::uint32_t moveFilePointer(std::uint64_t* position, std::uint64_t size, std::int64_t distance,
                              std::uint32_t method, std::uint64_t* newPosition);

}  // namespace sim::fs
