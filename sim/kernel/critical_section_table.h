#pragma once
// The critical sections of one process, by the id the kernel wrote into each CriticalSection.
//
// Entering is recursive for the owner. A contended enter queues the thread; leaving hands the
// section straight to the first thread in the queue, so ownership passes in arrival order.
// Misuse the platform would not report (an unknown or deleted section, leaving a section one
// does not own, deleting one that is held) is reported to the scheduler and otherwise ignored.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/kernel.h"

namespace sim::kernel {

class Scheduler;
class SimThread;

struct CriticalSectionState {
    bool live = true;
    SimThread* owner = nullptr;
    std::uint32_t recursion = 0;
    std::deque<SimThread*> waiters;
};

class CriticalSectionTable {
public:
    void initialize(platform::CriticalSection& section);
    void remove(Scheduler& scheduler, platform::CriticalSection& section);
    void enter(Scheduler& scheduler, SimThread& self, platform::CriticalSection& section);
    bool tryEnter(Scheduler& scheduler, SimThread& self, platform::CriticalSection& section);
    void leave(Scheduler& scheduler, SimThread& self, platform::CriticalSection& section);

    // Takes a killed thread out of the queue it waits in.
    static void abandon(SimThread& thread);

    // Sections still owned by `thread`, for reports when a thread ends holding one.
    std::uint32_t heldBy(const SimThread& thread) const;

private:
    CriticalSectionState* find(Scheduler& scheduler, const platform::CriticalSection& section,
                               const char* call);

    std::vector<std::unique_ptr<CriticalSectionState>> sections_;  // id = index + 1
};

}  // namespace sim::kernel
