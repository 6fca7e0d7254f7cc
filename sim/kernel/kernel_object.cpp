/*
 * Turns an object's change to signalled into an offer to its waiters, made through WaitEngine.
 */
#include "sim/kernel/kernel_object.h"

#include "sim/kernel/wait_engine.h"

namespace sim::kernel {

void KernelObject::wakeWaiters(Scheduler& scheduler) { WaitEngine::signal(scheduler, *this); }

void Event::set(Scheduler& scheduler) {
    signalled_ = true;
    wakeWaiters(scheduler);
}

// The flag has to be up while the waiters are offered the event; it drops afterwards even if none
// took it.
void Event::pulse(Scheduler& scheduler) {
    signalled_ = true;
    wakeWaiters(scheduler);
    signalled_ = false;
}

}  // namespace sim::kernel
