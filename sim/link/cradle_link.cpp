/*
 * Models a link that can be plugged and pulled, limits what moves over it and hands out planned
 * call errors. carry() waits out the time a transfer takes and returns how many bytes get through,
 * while recordMoved() charges moved bytes to the unplug budget. Plans by time and by bytes both
 * end in uncradle(), which sets dropped_, the event carry() waits on, before it tells the
 * sessions.
 */
#include "sim/link/cradle_link.h"

#include <algorithm>

#include "platform/results.h"
#include "sim/kernel/wait_engine.h"

namespace sim::link {

CradleLink::CradleLink(kernel::Scheduler& scheduler, LinkedDevice& device)
    : scheduler_(scheduler), device_(device), unplugTimer_([this] { uncradle(); }) {}

CradleLink::~CradleLink() {
    // The timer's callback uses this object, so it must not stay armed past its end.
    scheduler_.disarm(unplugTimer_);
}

void CradleLink::cradle() {
    if (cradled_) {
        return;
    }
    cradled_ = true;
    dropped_.reset();
    // A session may remove itself while told; walk a copy.
    const std::vector<LinkSession*> sessions = sessions_;
    for (LinkSession* s : sessions) {
        s->linkCradled();
    }
}

void CradleLink::uncradle() {
    // Both plans are dropped even when the link is already out, so one pending now cannot fire
    // after a later cradle().
    scheduler_.disarm(unplugTimer_);
    unplugBudget_.reset();
    if (!cradled_) {
        return;
    }
    cradled_ = false;
    ++generation_;
    dropped_.set(scheduler_);
    const std::vector<LinkSession*> sessions = sessions_;
    for (LinkSession* s : sessions) {
        s->linkUncradled();
    }
}

void CradleLink::unplugAt(kernel::Micros time) {
    if (time <= scheduler_.now()) {
        uncradle();
    } else {
        scheduler_.arm(unplugTimer_, time);
    }
}

void CradleLink::unplugAfterBytes(std::uint64_t bytes) {
    if (bytes == 0) {
        uncradle();
    } else {
        unplugBudget_ = bytes;
    }
}

void CradleLink::failCall(RapiCall call, std::uint32_t nth, std::uint32_t error) {
    faults_.push_back({call, nth == 0 ? 1 : nth, error});
}

void CradleLink::clearFaults() {
    faults_.clear();
    unplugBudget_.reset();
    scheduler_.disarm(unplugTimer_);
}

void CradleLink::addSession(LinkSession& session) {
    sessions_.push_back(&session);
}

void CradleLink::removeSession(LinkSession& session) {
    std::erase(sessions_, &session);
}

std::optional<std::uint32_t> CradleLink::takeFault(RapiCall call) {
    std::optional<std::uint32_t> error;
    for (PendingFault& f : faults_) {
        // Every fault for this call counts down, even once an error is found; if two fall due
        // together, the one added first gives the error and both are spent.
        if (f.call == call && --f.callsLeft == 0 && !error) {
            error = f.error;
        }
    }
    std::erase_if(faults_, [](const PendingFault& f) { return f.callsLeft == 0; });
    return error;
}

std::uint32_t CradleLink::carry(kernel::SimThread& self, std::uint32_t count) {
    std::uint32_t allowed = count;
    if (unplugBudget_ && *unplugBudget_ < allowed) {
        allowed = static_cast<std::uint32_t>(*unplugBudget_);
    }
    if (bytesPerSecond_ == 0 || allowed == 0) {
        return allowed;
    }
    const kernel::Micros start = scheduler_.now();
    // Rounded up: 100 bytes at 3000 a second take 33334 microseconds. The result is at least 1,
    // which keeps the deadline ahead of now.
    const kernel::Micros duration =
        (static_cast<kernel::Micros>(allowed) * kernel::kMicrosPerSecond + bytesPerSecond_ - 1) /
        bytesPerSecond_;
    kernel::KernelObject* const objects[] = {&dropped_};
    const std::uint32_t woke =
        kernel::WaitEngine::waitUntil(scheduler_, self, objects, 1, false, start + duration);
    if (woke == platform::kWaitTimeout) {
        return allowed;
    }
    // Unplugged on the way: only what had moved by then got through.
    const kernel::Micros elapsed = scheduler_.now() - start;
    // Rounded down: pulled after 10000 microseconds, 30 of those 100 bytes got through.
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(allowed, elapsed * bytesPerSecond_ / kernel::kMicrosPerSecond));
}

void CradleLink::recordMoved(std::uint64_t bytes) {
    bytesMoved_ += bytes;
    if (unplugBudget_) {
        *unplugBudget_ -= std::min(*unplugBudget_, bytes);
        // uncradle() empties unplugBudget_, so it must not be read after that call.
        if (*unplugBudget_ == 0) {
            uncradle();
        }
    }
}

}  // namespace sim::link
