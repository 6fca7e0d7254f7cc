#pragma once
// The platform error for a failed host call.
#include <cstdint>

namespace sim::fs {

// `missing` is what a missing name means where the call failed (kErrorFileNotFound for the last
// component, kErrorPathNotFound for a folder on the way).
std::uint32_t platformErrorFromErrno(int error, std::uint32_t missing);

}  // namespace sim::fs
