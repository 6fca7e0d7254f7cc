/*
 * Records the core the constructing thread runs on and pins threads to it by affinity mask; when
 * the core cannot be learnt, join and Visit change nothing.
 */
#include "sim/kernel/host_core.h"

namespace sim::kernel {

HostCore::HostCore() {
    CPU_ZERO(&core_);
    const int cpu = sched_getcpu();
    if (cpu >= 0) {
        CPU_SET(cpu, &core_);
        valid_ = true;
    }
}

void HostCore::join() const {
    if (valid_) {
        sched_setaffinity(0, sizeof core_, &core_);
    }
}

HostCore::Visit::Visit(const HostCore& core) {
    if (core.valid_ && sched_getaffinity(0, sizeof previous_, &previous_) == 0) {
        // moved_ turns true only when both calls succeed, so the destructor never restores a mask
        // that was not read.
        moved_ = sched_setaffinity(0, sizeof core.core_, &core.core_) == 0;
    }
}

HostCore::Visit::~Visit() {
    if (moved_) {
        sched_setaffinity(0, sizeof previous_, &previous_);
    }
}

}  // namespace sim::kernel
