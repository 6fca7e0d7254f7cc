#pragma once
// The longest a scan cycle can run, for the shut-down's wait for the scan thread: every send of
// the cycle at its worst (the engine woken by the long hold of the wake line, three attempts,
// each with the whole handshake wait and the slowest write and reply the port's time-outs
// allow), every packet of the largest barcode the decode area takes (and two rejected ones)
// arriving at the end of its read time-out, and the longest feedback. An engine that keeps to the
// protocol finishes well inside it; the bound only keeps a broken one from holding the shut-down
// for ever.
#include <cstdint>

#include "codewick/engine/link_timing.h"
#include "codewick/scanning/decoded_result.h"
#include "codewick/scanning/scan_routine.h"

namespace codewick::scanning {

namespace cycle_bound {

namespace e = codewick::engine;

// Every packet the cycle sends is a fixed six-byte packet, and so is the reply it waits for.
inline constexpr std::uint32_t kPacketBytes = 6;
inline constexpr std::uint32_t kWakeMs = e::kWakePulseMs + e::kWakeSettleMs +
                                         e::kWakeHoldPauses * e::kWakeHoldPauseMs +
                                         e::kWakeSettleMs;
inline constexpr std::uint32_t kHandshakeMs =
    e::kCtsFirstCheckMs + e::kCtsChecks * e::kCtsCheckIntervalMs;
inline constexpr std::uint32_t kWriteMs =
    e::kStandingTimeouts.writeTotalTimeoutMultiplier * kPacketBytes +
    e::kStandingTimeouts.writeTotalTimeoutConstant;
// A reply is read one byte per read, each with the standing time-outs.
inline constexpr std::uint32_t kReplyMs =
    kPacketBytes * (e::kStandingTimeouts.readTotalTimeoutMultiplier +
                    e::kStandingTimeouts.readTotalTimeoutConstant);
inline constexpr std::uint32_t kSendOnlyMs =
    kWakeMs + kHandshakeMs + kWriteMs + e::kRtsHoldAfterWriteMs;
inline constexpr std::uint32_t kAcknowledgedSendMs =
    kWakeMs +
    (e::kMaxRetries + 1) * (kHandshakeMs + kWriteMs + e::kRtsHoldAfterWriteMs + kReplyMs) +
    e::kMaxRetries * e::kRetryPauseMs;
// The body of the largest packet, read at two milliseconds a byte on top of the time-out.
inline constexpr std::uint32_t kBodyMs = e::kReadScannerPerByteMs * (e::kMaxLength + 1);
// Full DECODE_DATA packets carry 250 data bytes: the 33 that overfill the area (the last one
// cut), one to spare, and two rejected packets.
inline constexpr std::uint32_t kPieceData = 250;
inline constexpr std::uint32_t kMaxPackets = kDecodeAreaSize / kPieceData + 2 + 2;
// AimOff waits after its send.
inline constexpr std::uint32_t kAimWaitMs = 50;
inline constexpr std::uint32_t kFeedbackMs = kNoReadBeepGapMs + kPictureMs + kAfterFailedScanMs;

}  // namespace cycle_bound

// One packet read: two tries for the length byte, then the body.
constexpr std::uint32_t longestPacketReadMs(std::uint32_t timeoutMs) {
    using namespace cycle_bound;
    return e::kLengthTries * (timeoutMs + e::kLengthRetryPauseMs) + timeoutMs + kBodyMs;
}

constexpr std::uint32_t longestScanCycleMs(std::uint8_t scanTimeTenths) {
    using namespace cycle_bound;
    const std::uint32_t timeoutMs = scanReadTimeoutMs(scanTimeTenths);
    return kAcknowledgedSendMs                                             // START_DECODE
           + kMaxPackets * (longestPacketReadMs(timeoutMs) + kSendOnlyMs)  // packets, answers
           + kAcknowledgedSendMs + longestPacketReadMs(kDropReadMs)        // the stop, the drop
           + kFeedbackMs + kAcknowledgedSendMs + kAimWaitMs;               // feedback, AimOff
}

}  // namespace codewick::scanning
