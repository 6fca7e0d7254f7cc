#pragma once
// The message beeps of one machine, in the order they sounded.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/kernel/sim_thread.h"
#include "sim/kernel/virtual_time.h"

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
    explicit BeepLog(kernel::Scheduler& scheduler) : scheduler_(scheduler) {}
    void add(kernel::SimThread& caller, std::uint32_t type);
    const std::vector<BeepRecord>& records() const { return records_; }
    // The types alone, in order; handy for tests.
    std::vector<std::uint32_t> types() const;
    void clear() { records_.clear(); }

private:
    kernel::Scheduler& scheduler_;
    std::vector<BeepRecord> records_;
};

}  // namespace sim::ui
