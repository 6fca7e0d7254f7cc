/*
 * Sorts a port's time-outs into one of three kinds of read, testing the two special 0xFFFFFFFF
 * combinations before the ordinary arithmetic, and then works out the read's end from the bytes it
 * holds.
 */
#include "sim/hw/serial/serial_read_plan.h"

#include <algorithm>

#include "sim/hw/serial/serial_deadline.h"

namespace sim::hw {
namespace {

constexpr std::uint32_t kMaxDword = 0xFFFFFFFFu;

}  // namespace

SerialReadPlan SerialReadPlan::make(const platform::CommTimeouts& timeouts, std::uint32_t count,
                                    kernel::Micros start) {
    const std::uint32_t interval = timeouts.readIntervalTimeout;
    const std::uint32_t perByte = timeouts.readTotalTimeoutMultiplier;
    const std::uint32_t constant = timeouts.readTotalTimeoutConstant;
    SerialReadPlan plan;
    if (interval == kMaxDword && perByte == 0 && constant == 0) {
        plan.immediate = true;
        return plan;
    }
    if (interval == kMaxDword && perByte == kMaxDword && constant != 0 && constant != kMaxDword) {
        plan.firstByteEnds = true;
        plan.totalDeadline = serialDeadline(start, constant);
        return plan;
    }
    if (perByte != 0 || constant != 0) {
        // At most (2^32 - 1)^2 + 2^32 - 1, which fits 64 bits.
        plan.totalDeadline = serialDeadline(start, std::uint64_t{perByte} * count + constant);
    }
    // Widened before multiplying, so a long interval does not wrap at 32 bits.
    plan.interval = std::uint64_t{interval} * kernel::kMicrosPerMilli;
    return plan;
}

kernel::Micros SerialReadPlan::deadline(std::uint32_t got, kernel::Micros lastArrival) const {
    // Without a byte there is no gap to measure, so lastArrival is ignored. With a total at 50000,
    // an interval of 10000 and the last byte at 30000, the read ends by 40000.
    if (interval == 0 || got == 0) {
        return totalDeadline;
    }
    return std::min(totalDeadline, lastArrival + interval);
}

}  // namespace sim::hw
