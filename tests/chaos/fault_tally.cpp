/*
 * Adds up injected faults by kind in an ordered map, which gives the text its name order.
 */
#include "tests/chaos/fault_tally.h"

namespace chaos {

void FaultTally::merge(const FaultTally& other) {
    for (const auto& [kind, count] : other.counts_) {
        // A kind not yet counted here starts from zero.
        counts_[kind] += count;
    }
}

std::uint64_t FaultTally::total() const {
    std::uint64_t sum = 0;
    for (const auto& entry : counts_) {
        sum += entry.second;
    }
    return sum;
}

std::string FaultTally::text() const {
    std::string out;
    for (const auto& [kind, count] : counts_) {
        // An empty tally gives an empty string.
        if (!out.empty()) {
            out += ", ";
        }
        out += kind + " " + std::to_string(count);
    }
    return out;
}

}  // namespace chaos
