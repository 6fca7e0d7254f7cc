/*
 * Carries out a simulated thread's waits: it tests the objects, queues the thread on them, blocks
 * it and records how the wait ended. The wait's state lives in the SimThread, so signal(),
 * timedOut() or abandon() can write waitResult_ there for the blocked call to return once it runs
 * again. A thread stands in the objects' waiters_ lists only while it is blocked on them, and
 * detach() takes it out of them all.
 */
#include "sim/kernel/wait_engine.h"

#include <algorithm>

#include "sim/kernel/scheduler.h"

namespace sim::kernel {

std::uint32_t WaitEngine::wait(Scheduler& scheduler, SimThread& self, KernelObject* const* objects,
                               std::uint32_t count, bool waitAll, std::uint32_t timeoutMs) {
    const Micros deadline =
        timeoutMs == platform::kInfinite ? kNever : scheduler.now() + millis(timeoutMs);
    return waitUntil(scheduler, self, objects, count, waitAll, deadline);
}

std::uint32_t WaitEngine::waitUntil(Scheduler& scheduler, SimThread& self,
                                    KernelObject* const* objects, std::uint32_t count,
                                    bool waitAll, Micros deadline) {
    // count must not exceed the fixed size of waitObjects_. The copy lets signal() test this wait
    // while another thread runs.
    std::copy(objects, objects + count, self.waitObjects_.begin());
    self.waitCount_ = count;
    self.waitAll_ = waitAll;
    if (trySatisfy(self)) {
        return self.waitResult_;
    }
    // Checked after trySatisfy(), so a zero time-out still takes an object that is already
    // signalled.
    if (deadline <= scheduler.now() || scheduler.isDriver(self)) {
        return platform::kWaitTimeout;  // the driver only tests, it never waits
    }
    if (self.killed_) {
        return platform::kWaitFailed;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        auto& waiters = objects[i]->waiters_;
        // An object passed twice is queued once.
        if (std::find(waiters.begin(), waiters.end(), &self) == waiters.end()) {
            waiters.push_back(&self);
        }
    }
    self.waitingOnObjects_ = true;
    if (deadline != kNever) {
        scheduler.arm(self.waitTimer_, deadline);
    }
    scheduler.block(self);
    return self.waitResult_;
}

void WaitEngine::sleep(Scheduler& scheduler, SimThread& self, std::uint32_t ms) {
    if (self.killed_ || scheduler.isDriver(self)) {
        return;
    }
    self.waitingOnObjects_ = false;
    scheduler.arm(self.waitTimer_, scheduler.now() + millis(ms));
    scheduler.block(self);
}

bool WaitEngine::trySatisfy(SimThread& thread) {
    const std::uint32_t count = thread.waitCount_;
    if (thread.waitAll_) {
        // Two passes: nothing is consumed until every object is known to be signalled, so a failed
        // test takes no signal.
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!thread.waitObjects_[i]->signalled()) {
                return false;
            }
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            thread.waitObjects_[i]->consume();
        }
        thread.waitResult_ = platform::kWaitObject0;
        return true;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (thread.waitObjects_[i]->signalled()) {
            thread.waitObjects_[i]->consume();
            thread.waitResult_ = platform::kWaitObject0 + i;
            return true;
        }
    }
    return false;
}

void WaitEngine::detach(SimThread& thread) {
    for (std::uint32_t i = 0; i < thread.waitCount_; ++i) {
        auto& waiters = thread.waitObjects_[i]->waiters_;
        waiters.erase(std::remove(waiters.begin(), waiters.end(), &thread), waiters.end());
    }
    thread.waitingOnObjects_ = false;
}

void WaitEngine::signal(Scheduler& scheduler, KernelObject& object) {
    auto& waiters = object.waiters_;
    std::size_t i = 0;
    // signalled() is asked again each turn because a waiter may have consumed the signal: with A
    // and B queued on an auto-reset event, A takes it and B stays queued. A wait for all that
    // still lacks another object is passed over.
    while (i < waiters.size() && object.signalled()) {
        SimThread* waiter = waiters[i];
        if (trySatisfy(*waiter)) {
            detach(*waiter);  // removes it from this list too: the next one moves up to i
            scheduler.disarm(waiter->waitTimer_);
            scheduler.makeRunnable(*waiter);
        } else {
            ++i;
        }
    }
}

// Changes only the lists and the result; the timer and the thread's state stay as they are.
void WaitEngine::abandon(SimThread& thread) {
    if (thread.waitingOnObjects_) {
        detach(thread);
        thread.waitResult_ = platform::kWaitFailed;
    }
}

void WaitEngine::timedOut(Scheduler& scheduler, SimThread& thread) {
    // A sleep has no objects, so its waitResult_ is left alone; the thread is made runnable either
    // way.
    if (thread.waitingOnObjects_) {
        detach(thread);
        thread.waitResult_ = platform::kWaitTimeout;
    }
    scheduler.makeRunnable(thread);
}

}  // namespace sim::kernel
