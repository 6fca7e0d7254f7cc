#include "sim/kernel/critical_section_table.h"

#include <algorithm>
#include <string>

#include "sim/kernel/scheduler.h"

namespace sim::kernel {

void CriticalSectionTable::initialize(platform::CriticalSection& section) {
    sections_.push_back(std::make_unique<CriticalSectionState>());
    section.id = static_cast<std::uint32_t>(sections_.size());
}

CriticalSectionState* CriticalSectionTable::find(Scheduler& scheduler,
                                                 const platform::CriticalSection& section,
                                                 const char* call) {
    if (section.id == 0 || section.id > sections_.size() || !sections_[section.id - 1]->live) {
        scheduler.reportMisuse(std::string(call) + " on a critical section that is not initialised (id " +
                               std::to_string(section.id) + ")");
        return nullptr;
    }
    return sections_[section.id - 1].get();
}

void CriticalSectionTable::remove(Scheduler& scheduler, platform::CriticalSection& section) {
    CriticalSectionState* state = find(scheduler, section, "deleteCriticalSection");
    if (state == nullptr) {
        return;
    }
    if (state->owner != nullptr || !state->waiters.empty()) {
        scheduler.reportMisuse("deleteCriticalSection on a section that is held or waited for");
    }
    state->live = false;
    section.id = 0;
}

void CriticalSectionTable::enter(Scheduler& scheduler, SimThread& self,
                                 platform::CriticalSection& section) {
    CriticalSectionState* state = find(scheduler, section, "enterCriticalSection");
    if (state == nullptr) {
        return;
    }
    if (state->owner == nullptr || state->owner == &self) {
        state->owner = &self;
        ++state->recursion;
        return;
    }
    if (self.killed()) {
        return;  // a killed thread unwinding takes nothing new
    }
    if (scheduler.isDriver(self)) {
        scheduler.reportMisuse("the driver entered a critical section held by a thread");
        return;
    }
    state->waiters.push_back(&self);
    self.waitingSection_ = state;
    self.describeBlock("enterCriticalSection(%u) owned by thread %u", section.id,
                       state->owner->id());
    scheduler.block(self);
}

bool CriticalSectionTable::tryEnter(Scheduler& scheduler, SimThread& self,
                                    platform::CriticalSection& section) {
    CriticalSectionState* state = find(scheduler, section, "tryEnterCriticalSection");
    if (state == nullptr) {
        return false;
    }
    if (state->owner == nullptr || state->owner == &self) {
        state->owner = &self;
        ++state->recursion;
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
    if (state->owner != &self) {
        scheduler.reportMisuse("leaveCriticalSection by thread " + std::to_string(self.id()) +
                               ", which does not own it");
        return;
    }
    if (--state->recursion > 0) {
        return;
    }
    state->owner = nullptr;
    if (!state->waiters.empty()) {
        SimThread* next = state->waiters.front();
        state->waiters.pop_front();
        next->waitingSection_ = nullptr;
        state->owner = next;
        state->recursion = 1;
        scheduler.makeRunnable(*next);
    }
}

void CriticalSectionTable::abandon(SimThread& thread) {
    if (CriticalSectionState* state = thread.waitingSection_) {
        auto& queue = state->waiters;
        queue.erase(std::remove(queue.begin(), queue.end(), &thread), queue.end());
        thread.waitingSection_ = nullptr;
    }
}

std::uint32_t CriticalSectionTable::heldBy(const SimThread& thread) const {
    return static_cast<std::uint32_t>(std::count_if(
        sections_.begin(), sections_.end(),
        [&](const auto& state) { return state->live && state->owner == &thread; }));
}

}  // namespace sim::kernel
