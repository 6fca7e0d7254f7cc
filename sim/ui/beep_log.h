#pragma once
// The message beeps of one machine, in the order they sounded: the newest kCapacity of them (a
// ring, so a long session's memory stays flat), with how many of each type sounded counted
// exactly, kept or not.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sim/kernel/sim_thread.h"
#include "sim/kernel/virtual_time.h"
#include "sim/records/record_ring.h"

namespace sim::ui {

struct BeepRecord {
    kernel::Micros time = 0;
    std::uint32_t processId = 0;
    std::string process;
    std::uint32_t threadId = 0;
    std::uint32_t type = 0;  // kMbIconAsterisk, kMbIconExclamation, ...
};

class BeepLog {
public:
    static constexpr std::size_t kCapacity = 1000;

    explicit BeepLog(kernel::Scheduler& scheduler) : scheduler_(scheduler) {}
    void add(kernel::SimThread& caller, std::uint32_t type);
    const records::RecordRing<BeepRecord>& records() const { return records_; }
    // The kept beeps' types, in order; handy for tests.
    std::vector<std::uint32_t> types() const;
    // Beeps of that type since the last clear, kept or not; total() of every type.
    std::uint64_t count(std::uint32_t type) const;
    std::uint64_t total() const { return records_.total(); }
    void clear();

private:
    kernel::Scheduler& scheduler_;
    records::RecordRing<BeepRecord> records_{kCapacity};
    // Per type sounded, its count: a handful of types at most.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> counts_;
};

}  // namespace sim::ui
