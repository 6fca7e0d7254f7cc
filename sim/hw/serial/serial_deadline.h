#pragma once
// A serial time-out's end: `start` plus `ms` milliseconds, or kNever when that lies beyond what
// virtual time can hold (time-outs multiply 32-bit values, so they can be that long).
#include <cstdint>

#include "sim/kernel/virtual_time.h"

namespace sim::hw {

inline kernel::Micros serialDeadline(kernel::Micros start, std::uint64_t ms) {
    const kernel::Micros room = (kernel::kNever - 1 - start) / kernel::kMicrosPerMilli;
    return ms > room ? kernel::kNever : start + ms * kernel::kMicrosPerMilli;
}

}  // namespace sim::hw
