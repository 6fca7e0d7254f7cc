#pragma once
// When a serial read ends, from the port's time-outs: the platform's rules in one place.
//
// - interval 0xFFFFFFFF, both totals 0: at once, with what is queued;
// - interval and per-byte total 0xFFFFFFFF, a constant between 0 and 0xFFFFFFFF: at once when
//   bytes are queued, else with the first byte to arrive, or empty when the constant runs out;
// - otherwise: when every byte asked for is there; when the total (per byte x count + constant,
//   from the start of the read; none when both are 0) runs out; or, once the read has a byte,
//   when the gap since the last arrival reaches the interval (none when 0).
// A byte arriving at the very moment a limit falls is still taken.
#include <cstdint>

#include "platform/serial.h"
#include "sim/kernel/virtual_time.h"

namespace sim::hw {

struct SerialReadPlan {
    bool immediate = false;      // return at once with what is queued
    bool firstByteEnds = false;  // return as soon as the read has a byte
    kernel::Micros totalDeadline = kernel::kNever;
    kernel::Micros interval = 0;  // 0: no interval limit

    static SerialReadPlan make(const platform::CommTimeouts& timeouts, std::uint32_t count,
                               kernel::Micros start);
    // The time the read is to end by, holding `got` bytes, the last of them at `lastArrival`.
    kernel::Micros deadline(std::uint32_t got, kernel::Micros lastArrival) const;
};

}  // namespace sim::hw
