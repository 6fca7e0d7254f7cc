#pragma once
// The language module's texts for the failures of the remote operations and the staging.
#include <cstdint>

namespace desktop {

// The handheld could not be connected.
inline constexpr std::uint32_t kTextConnectFailed = 3011;
// Copying a file to the handheld failed.
inline constexpr std::uint32_t kTextCopyFailed = 3012;
// Any other failure on the handheld: a program did not start, a value could not be read or
// written, the instruction file could not be extended.
inline constexpr std::uint32_t kTextDeviceFailed = 3013;

}  // namespace desktop
