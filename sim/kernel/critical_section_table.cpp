/*
 * Gives simulated threads recursive locks whose ownership is handed over by the thread that
 * leaves, not competed for by those that wake. A call first resolves the section's id to its
 * state; a contended enter then queues the thread and blocks it, and the last matching leave makes
 * the front waiter the owner before letting it run. The queue and each thread's waitingSection_
 * change together, so a waiting thread can be taken out again from the thread alone.
 */
#include "sim/kernel/critical_section_table.h"

#include <algorithm>
#include <string>

#include "sim/kernel/scheduler.h"

namespace sim::kernel {

void CriticalSectionTable::initialize(platform::CriticalSection& section) {
    // Every slot taken (65535 sections alive at once) leaves the section uninitialised, so each
    // use of it is reported.
    section.id = sections_.insert({});
}

CriticalSectionState* CriticalSectionTable::find(Scheduler& scheduler,
                                                 const platform::CriticalSection& section,
                                                 const char* call) {
    CriticalSectionState* state = sections_.find(section.id);
    if (state == nullptr) {
        scheduler.reportMisuse(std::string(call) + " on a critical section that is not initialised (id " +
                               std::to_string(section.id) + ")");
    }
    return state;
}

void CriticalSectionTable::remove(Scheduler& scheduler, platform::CriticalSection& section) {
    CriticalSectionState* state = find(scheduler, section, "deleteCriticalSection");
    if (state == nullptr) {
        return;
    }
    if (state->owned || !state->waiters.empty()) {
        scheduler.reportMisuse("deleteCriticalSection on a section that is held or waited for");
    }
    if (!state->waiters.empty()) {
        return;  // its waiters still point at it; it stays for them
    }
    // Reached even when the section is still held, after the report. The id becomes 0, which is
    // never a valid one, so later use through this object is reported.
    sections_.erase(section.id);
    section.id = 0;
}

void CriticalSectionTable::enter(Scheduler& scheduler, SimThread& self,
                                 platform::CriticalSection& section) {
    CriticalSectionState* state = find(scheduler, section, "enterCriticalSection");
    if (state == nullptr) {
        return;
    }
    if (!state->owned || state->owner == self.id()) {
        take(*state, self);
        return;
    }
    if (self.killed()) {
        return;  // a killed thread unwinding takes nothing new
    }
    // The driver is turned away instead of queued. It returns without owning the section, so a
    // leave to match this enter is reported too.
    if (scheduler.isDriver(self)) {
        scheduler.reportMisuse("the driver entered a critical section held by a thread");
        return;
    }
    state->waiters.push_back(&self);
    self.waitingSection_ = state;
    self.describeBlock("enterCriticalSection(%u) owned by thread %u", section.id, state->owner);
    // After a normal hand-over nothing is left to do here: leave has already made this thread the
    // owner.
    scheduler.block(self);
}

bool CriticalSectionTable::tryEnter(Scheduler& scheduler, SimThread& self,
                                    platform::CriticalSection& section) {
    CriticalSectionState* state = find(scheduler, section, "tryEnterCriticalSection");
    if (state == nullptr) {
        return false;
    }
    if (!state->owned || state->owner == self.id()) {
        take(*state, self);
        return true;
    }
    return false;
}

void CriticalSectionTable::leave(Scheduler& scheduler, SimThread& self,
                                 platform::CriticalSection& section) {
    CriticalSectionState* state = find(scheduler, section, "leaveCriticalSection");
    if (state == nullptr) {
        return;
    }
    if (!state->owned || state->owner != self.id()) {
        scheduler.reportMisuse("leaveCriticalSection by thread " + std::to_string(self.id()) +
                               ", which does not own it");
        return;
    }
    // Each enter needs its own leave: after two enters recursion is 2, so the first leave only
    // lowers it to 1 and the second releases the section.
    if (--state->recursion > 0) {
        return;
    }
    state->owned = false;
    if (!state->waiters.empty()) {
        SimThread* next = state->waiters.front();
        state->waiters.pop_front();
        next->waitingSection_ = nullptr;
        // Recursion is 0 here, so the new owner starts at 1. Taking the section before the thread
        // becomes runnable keeps a third thread from getting in between.
        take(*state, *next);
        scheduler.makeRunnable(*next);
    }
}

// Does nothing for a thread that is not queued. Sections the thread owns are left as they are.
void CriticalSectionTable::abandon(SimThread& thread) {
    if (CriticalSectionState* state = thread.waitingSection_) {
        auto& queue = state->waiters;
        queue.erase(std::remove(queue.begin(), queue.end(), &thread), queue.end());
        thread.waitingSection_ = nullptr;
    }
}

void CriticalSectionTable::take(CriticalSectionState& state, const SimThread& thread) {
    state.owned = true;
    state.owner = thread.id();
    ++state.recursion;
}

// Counts sections, not entries: one entered three times adds 1. It walks the whole table.
std::uint32_t CriticalSectionTable::heldBy(const SimThread& thread) const {
    std::uint32_t held = 0;
    sections_.forEach([&](std::uint32_t, const CriticalSectionState& state) {
        held += state.owned && state.owner == thread.id() ? 1 : 0;
    });
    return held;
}

}  // namespace sim::kernel
