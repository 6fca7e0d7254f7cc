/*
 * Turns functions handed in by the driver into calls made by a simulated PC process. submit and
 * stop change the queue or the stop flag and signal the event; serve, on the process's thread,
 * takes the calls in order and runs each to its end before the next.
 */
#include "sim/link/outside_caller.h"

#include <utility>

#include "sim/kernel/wait_engine.h"

namespace sim::link {

namespace {

// Long enough for any call in progress to end, however slow the link.
constexpr kernel::Micros kStopAllowance = kernel::seconds(3600);

}  // namespace

OutsideCaller::OutsideCaller(kernel::Scheduler& scheduler, CradleLink& link,
                             kernel::ObjectNamespace& names, kernel::Micros bootTime,
                             std::uint32_t processId, std::string name)
    : scheduler_(scheduler),
      process_(std::make_shared<kernel::KernelProcess>(processId, name, names, bootTime)),
      rapi_(scheduler, *process_, &link) {
    // Created last, as the thread works on members that must all be initialised by then.
    scheduler_.createThread(process_.get(), std::move(name) + " thread 1", &threadMain, this);
}

OutsideCaller::~OutsideCaller() {
    if (!ended()) {
        stop();
        scheduler_.runUntil([this] { return ended(); }, kStopAllowance);
    }
}

void OutsideCaller::submit(Call call) {
    if (stopping_) {
        return;
    }
    calls_.push_back(std::move(call));
    work_.set(scheduler_);
}

void OutsideCaller::stop() {
    stopping_ = true;
    // Only waiting calls are cleared; the signal below wakes an idle thread so that it sees the
    // flag.
    calls_.clear();
    work_.set(scheduler_);
}

bool OutsideCaller::waitForConnection(kernel::SimThread& self, kernel::Micros deadline) {
    kernel::KernelObject* event = process_->handles().find(rapi_.initEventHandle());
    if (event == nullptr) {
        return false;
    }
    kernel::KernelObject* const objects[] = {event};
    self.describeBlock("waitForConnection(until %llu us)",
                       static_cast<unsigned long long>(deadline));
    // True means the attempt has ended, not that it connected: the event is set for a refused
    // attempt too, and initResult tells which.
    return kernel::WaitEngine::waitUntil(scheduler_, self, objects, 1, false, deadline) ==
           platform::kWaitObject0;
}

std::uint32_t OutsideCaller::threadMain(void* self) {
    kernel::SimThread* thread = kernel::Scheduler::current();
    return static_cast<OutsideCaller*>(self)->serve(*thread);
}

std::uint32_t OutsideCaller::serve(kernel::SimThread& self) {
    for (;;) {
        // The queue and the flag decide, not the wake-up, since submits made during a call need no
        // wait to be served.
        while (calls_.empty() && !stopping_) {
            kernel::KernelObject* const objects[] = {&work_};
            self.describeBlock("waiting for a call from outside");
            if (kernel::WaitEngine::waitUntil(scheduler_, self, objects, 1, false,
                                              kernel::kNever) == platform::kWaitFailed) {
                return 0;  // ended from outside (the simulation going away)
            }
        }
        if (stopping_) {
            // Whatever it opened on the handheld is let go, as when a desktop program ends.
            if (rapi_.initialised()) {
                rapi_.CeRapiUninit();
            }
            return 0;
        }
        // Taken off the queue before it runs, because stop may clear the queue while this call is
        // blocked.
        Call call = std::move(calls_.front());
        calls_.pop_front();
        call(*this, self);
    }
}

}  // namespace sim::link
