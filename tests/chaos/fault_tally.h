#pragma once
// The faults a chaos run injected, counted by kind, and summed over the runs of a soak.
#include <cstdint>
#include <map>
#include <string>

namespace chaos {

class FaultTally {
public:
    void add(const std::string& kind, std::uint64_t count = 1) { counts_[kind] += count; }
    void merge(const FaultTally& other);
    std::uint64_t total() const;
    const std::map<std::string, std::uint64_t>& counts() const { return counts_; }
    // "bad-checksum 12, nak 3, ..." in name order.
    std::string text() const;

private:
    std::map<std::string, std::uint64_t> counts_;
};

}  // namespace chaos
