/*
 * Notes each beep with its time and caller in a bounded ring and tallies it by type in a separate
 * list. count therefore includes beeps the ring has dropped, while types lists only those still
 * held.
 */
#include "sim/ui/beep_log.h"

#include <algorithm>

#include "sim/kernel/kernel_process.h"
#include "sim/kernel/scheduler.h"

namespace sim::ui {

void BeepLog::add(kernel::SimThread& caller, std::uint32_t type) {
    kernel::KernelProcess* process = caller.process();
    // A thread without a process is logged under id 0 and the name "driver".
    records_.add({scheduler_.now(), process != nullptr ? process->id() : 0,
                  process != nullptr ? process->name() : std::string("driver"), caller.id(),
                  type});
    const auto counted = std::find_if(counts_.begin(), counts_.end(),
                                      [type](const auto& entry) { return entry.first == type; });
    // A type gets its entry at its first beep, starting at 1.
    if (counted != counts_.end()) {
        ++counted->second;
    } else {
        counts_.emplace_back(type, 1);
    }
}

std::vector<std::uint32_t> BeepLog::types() const {
    std::vector<std::uint32_t> out;
    out.reserve(records_.size());
    for (const BeepRecord& r : records_) {
        out.push_back(r.type);
    }
    return out;
}

std::uint64_t BeepLog::count(std::uint32_t type) const {
    for (const auto& [counted, n] : counts_) {
        if (counted == type) {
            return n;
        }
    }
    return 0;
}

void BeepLog::clear() {
    records_.clear();
    counts_.clear();
}

}  // namespace sim::ui
