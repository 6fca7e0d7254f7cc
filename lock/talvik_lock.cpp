/*
 * Runs the lock on two threads. The main thread starts the worker, naps until the worker reports
 * itself done or the rounds run out, then asks it to stop and waits for it. The worker opens the
 * screen, takes the hold, polls the status, and undoes both in finish.
 */
#include "lock/talvik_lock.h"

#include "contracts/update_status.h"
#include "lock/power_request.h"
#include "lock/update_status_value.h"
#include "platform/context_procedure.h"
#include "platform/debug.h"

namespace lock {

std::uint32_t TalvikLock::run() {
    platform::Kernel& kernel = system_.kernel();
    const platform::Handle thread =
        kernel.createThread(platform::onContext<&TalvikLock::progressThread>, this, nullptr);
    // Without a progress thread nothing was locked, and waiting for it would never end.
    if (thread.valid()) {
        kernel.setThreadPriority(thread, platform::kThreadPriorityAboveNormal);
        for (std::uint32_t round = 0; round < kWatchRounds; ++round) {
            kernel.sleep(kWatchNapMs);
            if (progressDone_ == 1) {
                break;
            }
        }
        // After a timeout this is what ends pollStatus. The wait below has no limit, because the
        // worker uses this object until it sets progressDone_.
        stopRequested_ = 1;
        while (progressDone_ == 0) {
            kernel.sleep(kStopCheckMs);
        }
        kernel.closeHandle(thread);
    }
    platform::debugPrintf(system_.debug(), u"Main thread exiting\r\n");
    return 0;
}

std::uint32_t TalvikLock::progressThread() {
    platform::debugPrintf(system_.debug(), u"Progress Thread starting\r\n");
    if (screen_.open()) {
        hold_.hold();
        screen_.drawPictures();
        pollStatus();
        finish();
    } else {
        // Nothing was changed yet; only the drawing contexts got so far are given back.
        screen_.close();
    }
    // Must stay the worker's last use of this object: once it is 1, run may return and the object
    // may go.
    progressDone_ = 1;
    return 0;
}

void TalvikLock::pollStatus() {
    while (stopRequested_ == 0) {
        lastStatus_ = readUpdateStatus(system_.registry());
        platform::debugPrintf(system_.debug(), u"TalvikLock: Update Status = %d\r\n",
                              static_cast<int>(lastStatus_));
        if (lastStatus_ == contracts::StatusComplete || lastStatus_ == contracts::StatusFailed) {
            stopRequested_ = 1;
            break;
        }
        screen_.drawCells(lastStatus_);
        system_.kernel().sleep(kPollMs);
    }
}

void TalvikLock::finish() {
    screen_.close();
    hold_.release();
    deleteUpdateStatus(system_.registry());
    // Tests the copy from the last poll, since the registry value is already deleted; after a
    // timeout it is not complete, so no power call follows.
    if (lastStatus_ == contracts::StatusComplete) {
        requestPowerAfterUpdate(system_);
    }
    platform::debugPrintf(system_.debug(), u"Progress Thread exiting\r\n");
}

}  // namespace lock
