/*
 * Keeps one rule for each port call and a separate count of short writes; tests fill them, and the
 * port uses them up through take and writeLength. An always rule wins and leaves the counts
 * untouched; otherwise the passing calls are used up first, then the failing ones, and after that
 * calls go through.
 */
#include "sim/hw/serial/serial_port_faults.h"

#include <algorithm>

namespace sim::hw {

void SerialPortFaults::failNext(SerialCall call, std::uint32_t times, std::uint32_t error) {
    Rule& rule = rules_[static_cast<std::size_t>(call)];
    rule.remaining += times;
    // One error serves the whole rule, so failures still pending from before now return this one
    // too.
    rule.error = error;
}

void SerialPortFaults::failAfter(SerialCall call, std::uint32_t passing, std::uint32_t times,
                                 std::uint32_t error) {
    Rule& rule = rules_[static_cast<std::size_t>(call)];
    // With 2 passing and 1 failing on a fresh rule, take returns success twice, the error once,
    // then success again.
    rule.passing = passing;
    rule.remaining += times;
    rule.error = error;
}

void SerialPortFaults::failAlways(SerialCall call, std::uint32_t error) {
    Rule& rule = rules_[static_cast<std::size_t>(call)];
    rule.always = true;
    rule.error = error;
}

void SerialPortFaults::shortenWrites(std::uint32_t bytes, std::uint32_t times) {
    shortWriteBytes_ = bytes;
    // Replaces what was left of an earlier setting instead of adding to it.
    shortWrites_ = times;
}

void SerialPortFaults::clear(SerialCall call) {
    rules_[static_cast<std::size_t>(call)] = {};
}

void SerialPortFaults::clearAll() {
    rules_ = {};
    shortWrites_ = 0;
}

std::uint32_t SerialPortFaults::take(SerialCall call) {
    Rule& rule = rules_[static_cast<std::size_t>(call)];
    if (rule.always) {
        return rule.error;
    }
    if (rule.remaining > 0) {
        if (rule.passing > 0) {
            --rule.passing;
            return platform::kErrorSuccess;
        }
        --rule.remaining;
        return rule.error;
    }
    return platform::kErrorSuccess;
}

std::uint32_t SerialPortFaults::writeLength(std::uint32_t count) {
    if (shortWrites_ == 0) {
        return count;
    }
    --shortWrites_;
    return std::min(count, shortWriteBytes_);
}

}  // namespace sim::hw
