#pragma once
// Virtual time: microseconds since the simulation began. Programs see milliseconds.
#include <cstdint>

namespace sim::kernel {

using Micros = std::uint64_t;

inline constexpr Micros kMicrosPerMilli = 1000;
inline constexpr Micros kMicrosPerSecond = 1000 * 1000;
inline constexpr Micros kNever = ~Micros{0};

constexpr Micros millis(std::uint64_t ms) { return ms * kMicrosPerMilli; }
constexpr Micros seconds(std::uint64_t s) { return s * kMicrosPerSecond; }

}  // namespace sim::kernel
