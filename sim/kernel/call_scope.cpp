#include "sim/kernel/call_scope.h"

#include "sim/kernel/scheduler.h"

namespace sim::kernel {

namespace {
// The driver's own mark: the driver is the host thread itself, outside every simulated thread.
thread_local bool tDriverInside = false;
}  // namespace

bool CallScope::inside() {
    const SimThread* thread = Scheduler::current();
    return thread != nullptr ? thread->insideCall_ : tDriverInside;
}

bool CallScope::inProgramCode() {
    const SimThread* thread = Scheduler::current();
    return thread != nullptr && !thread->insideCall_;
}

bool CallScope::mark(bool inside) {
    SimThread* thread = Scheduler::current();
    bool& flag = thread != nullptr ? thread->insideCall_ : tDriverInside;
    const bool was = flag;
    flag = inside;
    return was;
}

}  // namespace sim::kernel
