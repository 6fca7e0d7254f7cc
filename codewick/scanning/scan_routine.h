#pragma once
// One complete scan: tell other applications a scan begins, start the engine, read the decoded
// data, type it, give the configured beep and picture, switch aiming off and tell other
// applications the scan ended and how.
//
// The data is typed before "BarcodeEndScan" is signalled and before any feedback, so a program
// waiting for the event finds the keys already queued. The caller holds the engine lock. The
// settings are read afresh at every scan, so a change on the setup pages counts at the next one.
#include <cstdint>

#include "codewick/engine/engine_commands.h"
#include "codewick/engine/engine_link.h"
#include "codewick/engine/link_error.h"
#include "codewick/engine/packet.h"
#include "codewick/scanning/decode_reader.h"
#include "codewick/scanning/decoded_result.h"
#include "codewick/scanning/keystroke_output.h"
#include "codewick/scanning/scan_feedback.h"
#include "codewick/settings/settings_record.h"
#include "platform/system.h"

namespace codewick::scanning {

// How long a picture stays up, the pause between the two no-read beeps, and the pause that ends
// a failed scan.
inline constexpr std::uint32_t kPictureMs = 1500;
inline constexpr std::uint32_t kNoReadBeepGapMs = 250;
inline constexpr std::uint32_t kAfterFailedScanMs = 100;
// The extra read that drops what the engine still sends after a failed scan.
inline constexpr std::uint32_t kDropReadMs = 10;

// The read time-out of a scan: the engine's own scan time (tenths of a second) and 200 ms.
constexpr std::uint32_t scanReadTimeoutMs(std::uint8_t scanTimeTenths) {
    return (scanTimeTenths + 2u) * 100u;
}

class ScanRoutine {
public:
    ScanRoutine(platform::System& system, engine::EngineCommands& commands, DecodeReader& reader,
                KeystrokeOutput& keys, ScanFeedback& feedback,
                const settings::SettingsRecord& record)
        : system_(system),
          commands_(commands),
          link_(commands.link()),
          reader_(reader),
          keys_(keys),
          feedback_(feedback),
          record_(record) {}
    ScanRoutine(const ScanRoutine&) = delete;
    ScanRoutine& operator=(const ScanRoutine&) = delete;

    // The code of the read (Ok for a good read); the stop request and the extra read of a failed
    // scan do not replace it.
    engine::LinkError ScanCycle();

    // The result of the latest scan.
    const DecodedResult& result() const { return result_; }

private:
    // Ends a scan whose start found the engine given up (it did not wake; the program is
    // closing): no read, no further send, no feedback, only "BarcodeEndScan" with the failure.
    engine::LinkError abandon(engine::LinkError code);
    void logFailure(engine::LinkError code);
    void goodRead();
    void failedRead();
    void showPicture(std::uint16_t dialogTemplate);

    platform::System& system_;
    engine::EngineCommands& commands_;
    engine::EngineLink& link_;
    DecodeReader& reader_;
    KeystrokeOutput& keys_;
    ScanFeedback& feedback_;
    const settings::SettingsRecord& record_;
    DecodedResult result_;
    engine::ReceiveBuffer dropped_{};
};

}  // namespace codewick::scanning
