#include "codewick/shell/shutdown_sequence.h"

#include "codewick/scanning/scan_cycle_bound.h"
#include "codewick/scanning/scan_events.h"
#include "codewick/scanning/trigger_rules.h"
#include "platform/debug.h"

namespace codewick::shell {

void ShutdownSequence::run(platform::Handle scanThread) {
    platform::debugPrintf(system_.debug(), u"Wedge destroy\r\n");
    endScanThread(scanThread);
    pod_.PowerDownBarcodePod();
    mapping_.releaseScanButton();
}

std::uint32_t ShutdownSequence::scanThreadWaitMs() const {
    // A thread between scans ends at once; one in a scan, or about to start one after a last
    // poll of the button, ends after it.
    return scanning::longestScanCycleMs(record_[settings::scanTime]) + scanning::kHeldPollMs;
}

void ShutdownSequence::endScanThread(platform::Handle scanThread) {
    platform::Kernel& kernel = system_.kernel();
    const platform::Handle kill = kernel.createEvent(false, false, scanning::kKillScanThreadName);
    if (kill.valid()) {
        kernel.setEvent(kill);
        kernel.closeHandle(kill);
    }
    if (!scanThread.valid()) {
        return;
    }
    if (kernel.waitForSingleObject(scanThread, scanThreadWaitMs()) != platform::kWaitObject0) {
        platform::debugPrintf(system_.debug(), u"ERROR: ScanThread did not end\r\n");
    }
    kernel.closeHandle(scanThread);
}

}  // namespace codewick::shell
