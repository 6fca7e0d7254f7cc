#include "sim/kernel/call_scope.h"

#include "sim/kernel/scheduler.h"

namespace sim::kernel {

namespace {
thread_local bool tInside = false;
}  // namespace

bool CallScope::inside() {
    return tInside;
}

bool CallScope::inProgramCode() {
    return !tInside && Scheduler::current() != nullptr;
}

bool CallScope::mark(bool inside) {
    const bool was = tInside;
    tInside = inside;
    return was;
}

}  // namespace sim::kernel
