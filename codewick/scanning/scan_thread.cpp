#include "codewick/scanning/scan_thread.h"

#include <initializer_list>

#include "codewick/scanning/scan_events.h"
#include "platform/debug.h"

namespace codewick::scanning {

namespace {

// The aiming pattern setting's value for "enabled".
constexpr std::uint8_t kAimingEnabled = 2;
// Index of each event in the wait: the kill first, so a shut-down is never held up by a press
// that arrived at the same moment.
constexpr std::uint32_t kKillIndex = 0;
constexpr std::uint32_t kPressIndex = 1;

}  // namespace

std::uint32_t ScanThread::run() {
    platform::Kernel& kernel = system_.kernel();
    const platform::Handle press = kernel.createEvent(false, false, kPresslingEventName);
    const platform::Handle kill = kernel.createEvent(false, false, kKillScanThreadName);
    button_.map();
    if (!press.valid() || !kill.valid()) {
        platform::debugPrintf(system_.debug(), u"ScanThread ERROR\r\n");
        button_.unmap();
        for (const platform::Handle event : {press, kill}) {
            if (event.valid()) {
                kernel.closeHandle(event);
            }
        }
        return 0;
    }
    const platform::Handle events[2] = {kill, press};
    TriggerState state = TriggerState::Idle;
    std::uint32_t timeout = platform::kInfinite;
    for (;;) {
        kernel.resetEvent(press);
        const std::uint32_t woken = kernel.waitForMultipleObjects(2, events, false, timeout);
        ++wakeUps_;
        timeout = platform::kInfinite;
        if (woken == platform::kWaitObject0 + kKillIndex) {
            break;
        }
        if (woken != platform::kWaitObject0 + kPressIndex && woken != platform::kWaitTimeout) {
            platform::debugPrintf(system_.debug(), u"ScanThread ERROR\r\n");
            kernel.sleep(kHeldPollMs);
            continue;
        }
        const bool held = buttonHeld(woken == platform::kWaitObject0 + kPressIndex);
        const TriggerDecision decision =
            decideTrigger(state, held, record_[settings::triggerMode] != 0);
        perform(decision.action);
        // An engine that did not wake has been given up and the program is closing: the
        // thread ends now, so the shut-down does not wait for it.
        if (commands_.link().engineGivenUp()) {
            break;
        }
        state = decision.next;
        timeout = decision.timeoutMs;
    }
    button_.unmap();
    kernel.closeHandle(press);
    kernel.closeHandle(kill);
    platform::debugPrintf(system_.debug(), u"ScanThread exiting\r\n");
    return 0;
}

bool ScanThread::buttonHeld(bool pressSignalled) const {
    if (!button_.mapped()) {
        return pressSignalled;
    }
    return button_.read() == record_[settings::scanButton];
}

void ScanThread::perform(TriggerAction action) {
    switch (action) {
        case TriggerAction::Scan:
            runScan();
            break;
        case TriggerAction::AimOn:
            aimOn();
            break;
        case TriggerAction::Nothing:
            break;
    }
}

void ScanThread::runScan() {
    if (redirect_.redirectScan()) {
        return;
    }
    platform::Kernel& kernel = system_.kernel();
    kernel.enterCriticalSection(engineLock_.section);
    routine_.ScanCycle();
    kernel.leaveCriticalSection(engineLock_.section);
}

void ScanThread::aimOn() {
    if (record_[settings::aimingPattern] != kAimingEnabled) {
        return;
    }
    platform::Kernel& kernel = system_.kernel();
    kernel.enterCriticalSection(engineLock_.section);
    // A failed aim command changes nothing: the scan at the release still runs.
    commands_.AimOn();
    kernel.leaveCriticalSection(engineLock_.section);
}

}  // namespace codewick::scanning
