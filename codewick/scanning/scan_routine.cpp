/*
 * Carries one scan from the begin event to the end event. The code of the decode read picks the
 * branch: a good read is typed and acknowledged, any other is stopped, drained and reported, and
 * both meet again for aim off, the end event and the log. An engine given up at the start leaves
 * early through abandon, which still signals the end.
 */
#include "codewick/scanning/scan_routine.h"

#include "codewick/engine/fixed_packets.h"
#include "codewick/scanning/scan_events.h"
#include "platform/debug.h"
#include "platform/windows.h"

namespace codewick::scanning {

namespace {

using engine::LinkError;

}  // namespace

LinkError ScanRoutine::ScanCycle() {
    platform::Kernel& kernel = system_.kernel();
    // Creating a named event that already exists opens that one, so a program waiting on it is
    // woken here.
    const platform::Handle begin = kernel.createEvent(false, false, kBeginScanEventName);
    if (begin.valid()) {
        kernel.setEvent(begin);
        kernel.closeHandle(begin);
    }
    // The read decides how the scan went, whatever the start's own code.
    const LinkError started = link_.SendScan(engine::packets::START_DECODE);
    if (link_.engineGivenUp()) {
        return abandon(started);
    }
    // A scan time of 30 gives the read (30 + 2) * 100 = 3200 ms, 200 ms beyond the engine's own
    // limit.
    const LinkError code =
        reader_.ReadDecodeResult(scanReadTimeoutMs(record_[settings::scanTime]), result_);

    const platform::Handle end = kernel.createEvent(false, false, kEndScanEventName);
    if (code == LinkError::Ok) {
        keys_.TypeData(result_.data(), result_.length());
        if (end.valid()) {
            // Set before setEvent below, so a waiter that wakes can already fetch the outcome.
            kernel.setEventData(end, kEndScanGood);
        }
        goodRead();
    } else {
        link_.SendPacket_3(engine::packets::STOP_DECODE, true);
        if (end.valid()) {
            kernel.setEventData(end, kEndScanFailed);
        }
        std::uint32_t count = 0;
        link_.ReadScanner(dropped_, count, kDropReadMs);
        failedRead();
    }
    // The feedback sleeps delay this and the end event: with beep and picture both on, a failed
    // read adds 250 + 1500 + 100 = 1850 ms.
    commands_.AimOff();
    if (end.valid()) {
        kernel.setEvent(end);
        kernel.closeHandle(end);
    }
    if (code != LinkError::Ok) {
        logFailure(code);
    }
    return code;
}

LinkError ScanRoutine::abandon(LinkError code) {
    platform::Kernel& kernel = system_.kernel();
    const platform::Handle end = kernel.createEvent(false, false, kEndScanEventName);
    if (end.valid()) {
        kernel.setEventData(end, kEndScanFailed);
        kernel.setEvent(end);
        kernel.closeHandle(end);
    }
    logFailure(code);
    return code;
}

void ScanRoutine::logFailure(LinkError code) {
    platform::debugPrintf(system_.debug(), u"ERROR: Scan error code %u\r\n", engine::code(code));
}

void ScanRoutine::goodRead() {
    if (record_[settings::beepOnGoodRead] != 0) {
        feedback_.messageBeep(platform::kMbIconAsterisk);
    }
    if (record_[settings::visualOnGoodRead] != 0) {
        showPicture(kGoodReadPicture);
    }
}

void ScanRoutine::failedRead() {
    if (record_[settings::beepOnNoRead] != 0) {
        feedback_.messageBeep(platform::kMbIconExclamation);
        system_.kernel().sleep(kNoReadBeepGapMs);
        feedback_.messageBeep(platform::kMbIconExclamation);
    }
    if (record_[settings::visualOnNoRead] != 0) {
        showPicture(kNoReadPicture);
    }
    system_.kernel().sleep(kAfterFailedScanMs);
}

void ScanRoutine::showPicture(std::uint16_t dialogTemplate) {
    feedback_.showPicture(dialogTemplate);
    system_.kernel().sleep(kPictureMs);
    feedback_.destroyPicture();
}

}  // namespace codewick::scanning
