#pragma once
// Waiting on kernel objects: the rules of waits on one or several objects, with a time-out.
//
// A wait for any object ends with the lowest index among the signalled ones; a wait for all
// ends only when every object is signalled at once, and then takes them all. Taking an object
// may consume its signal (auto-reset events), so an auto-reset event releases one waiter.
#include <cstdint>

#include "sim/kernel/kernel_object.h"
#include "sim/kernel/sim_thread.h"

namespace sim::kernel {

class Scheduler;

class WaitEngine {
public:
    // Returns kWaitObject0 + index, kWaitTimeout or kWaitFailed (a killed thread unwinding).
    static std::uint32_t wait(Scheduler& scheduler, SimThread& self, KernelObject* const* objects,
                              std::uint32_t count, bool waitAll, std::uint32_t timeoutMs);
    // The same with a deadline in virtual time to the microsecond (kNever: no time-out), for
    // devices whose waits are finer than milliseconds (bytes on a serial line).
    static std::uint32_t waitUntil(Scheduler& scheduler, SimThread& self,
                                   KernelObject* const* objects, std::uint32_t count,
                                   bool waitAll, Micros deadline);
    // Blocks the thread for a time (a sleep): no objects, only the timer.
    static void sleep(Scheduler& scheduler, SimThread& self, std::uint32_t ms);
    // Offers a newly signalled object to its waiters.
    static void signal(Scheduler& scheduler, KernelObject& object);
    // Takes a killed thread out of every wait list it is in.
    static void abandon(SimThread& thread);
    // The thread's wait timer ran out.
    static void timedOut(Scheduler& scheduler, SimThread& thread);

private:
    static bool trySatisfy(SimThread& thread);
    static void detach(SimThread& thread);
};

}  // namespace sim::kernel
