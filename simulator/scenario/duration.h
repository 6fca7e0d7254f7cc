#pragma once
// Virtual durations as a scenario writes them: a number, perhaps with a fraction, and a unit,
// with nothing between: "7s", "250ms", "1.5s", "20us", "2min".
#include <optional>
#include <string>
#include <string_view>

#include "sim/kernel/virtual_time.h"

namespace simulator {

// The duration in microseconds, or nothing for a malformed one, one finer than a microsecond
// ("0.5us") or one too long for the clock.
std::optional<sim::kernel::Micros> parseDuration(std::string_view text);
// A point of virtual time in seconds with three decimals: "7.250".
std::string formatTime(sim::kernel::Micros time);

}  // namespace simulator
