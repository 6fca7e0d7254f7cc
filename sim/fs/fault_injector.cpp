/*
 * Decides whether a file system call fails and how much of a write is stored. An operation asks
 * enter first; a write then asks allowWrite for its limit and reports the stored count to
 * recordWritten, which charges it to the power budget. A spent budget is dropped and the power
 * flag takes over.
 */
#include "sim/fs/fault_injector.h"

#include <algorithm>

#include "platform/results.h"

namespace sim::fs {

void FaultInjector::failCall(FsOperation operation, std::uint32_t nth, std::uint32_t error) {
    // A stored 0 would wrap at the first decrement in enter, so 0 becomes 1.
    failures_.push_back(PendingFailure{operation, std::max<std::uint32_t>(nth, 1), error});
}

void FaultInjector::shortenNextWrite(std::uint32_t bytes) {
    shortWrite_ = bytes;
}

void FaultInjector::cutPowerAfter(std::uint64_t bytes) {
    if (bytes == 0) {
        powerBudget_.reset();
        powerOff_ = true;
    } else {
        powerBudget_ = bytes;
    }
}

void FaultInjector::restorePower() {
    powerBudget_.reset();
    powerOff_ = false;
}

void FaultInjector::clear() {
    failures_.clear();
    shortWrite_.reset();
    restorePower();
}

std::uint32_t FaultInjector::enter(FsOperation operation) {
    if (powerOff_) {
        return platform::kErrorNotReady;
    }
    std::uint32_t error = platform::kErrorSuccess;
    // The countdown goes on after one failure has given the error, so two due on the same call are
    // both used up by it.
    for (PendingFailure& failure : failures_) {
        if (failure.operation == operation && --failure.callsLeft == 0 &&
            error == platform::kErrorSuccess) {
            error = failure.error;
        }
    }
    std::erase_if(failures_, [](const PendingFailure& failure) { return failure.callsLeft == 0; });
    return error;
}

std::uint32_t FaultInjector::allowWrite(std::uint32_t count, bool* cutByPower) {
    *cutByPower = false;
    std::uint32_t allowed = count;
    if (shortWrite_) {
        allowed = std::min(allowed, *shortWrite_);
        shortWrite_.reset();
    }
    // With a budget of 10, a write of 12 is cut to 10 and flagged; a write of exactly 10 is not,
    // yet recordWritten then turns the power off.
    if (powerBudget_ && allowed > *powerBudget_) {
        allowed = static_cast<std::uint32_t>(*powerBudget_);
        *cutByPower = true;
    }
    return allowed;
}

void FaultInjector::recordWritten(std::uint32_t bytes) {
    if (!powerBudget_) {
        return;
    }
    *powerBudget_ -= std::min<std::uint64_t>(bytes, *powerBudget_);
    if (*powerBudget_ == 0) {
        powerBudget_.reset();
        powerOff_ = true;
    }
}

}  // namespace sim::fs
