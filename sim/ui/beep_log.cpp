#include "sim/ui/beep_log.h"

#include "sim/kernel/kernel_process.h"
#include "sim/kernel/scheduler.h"

namespace sim::ui {

void BeepLog::add(kernel::SimThread& caller, std::uint32_t type) {
    kernel::KernelProcess* process = caller.process();
    records_.push_back({scheduler_.now(), process != nullptr ? process->id() : 0,
                        process != nullptr ? process->name() : std::string("driver"), caller.id(),
                        type});
}

std::vector<std::uint32_t> BeepLog::types() const {
    std::vector<std::uint32_t> out;
    out.reserve(records_.size());
    for (const BeepRecord& r : records_) {
        out.push_back(r.type);
    }
    return out;
}

}  // namespace sim::ui
