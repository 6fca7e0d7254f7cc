#pragma once
// The critical sections of one process, by the id the kernel wrote into each CriticalSection.
//
// Entering is recursive for the owner. A contended enter queues the thread; leaving hands the
// section straight to the first thread in the queue, so ownership passes in arrival order.
// Misuse the platform would not report (an unknown or deleted section, leaving a section one
// does not own, deleting one that is held) is reported to the scheduler and otherwise ignored.
//
// A deleted section's slot is taken again by the next one initialised, so a program that makes
// and deletes sections over and over keeps the table's size; the id names its slot and the
// slot's generation, so a deleted section used again is reported, not mistaken for the new one.
// The owner is kept by thread id, which is never reused: a thread that ended holding a section
// is not taken for a new thread made in its place.
#include <cstdint>
#include <deque>

#include "platform/kernel.h"
#include "sim/kernel/slot_table.h"

namespace sim::kernel {

class Scheduler;
class SimThread;

struct CriticalSectionState {
    bool owned = false;
    std::uint32_t owner = 0;  // the owning thread's id, while owned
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
    // Sections initialised and not deleted; the slots the table holds, live or free.
    std::size_t liveCount() const { return sections_.size(); }
    std::size_t slotCount() const { return sections_.slotCount(); }

private:
    CriticalSectionState* find(Scheduler& scheduler, const platform::CriticalSection& section,
                               const char* call);
    static void take(CriticalSectionState& state, const SimThread& thread);

    // Ids: generation in the high half, slot + 1 in the low half; 0 is never an id.
    SlotTable<CriticalSectionState> sections_{{0, 0, 16, 16}};
};

}  // namespace sim::kernel
