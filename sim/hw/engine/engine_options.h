#pragma once
// How fast the simulated scan engine reacts and how it cuts long barcodes into packets. Every
// field may be changed between runs through ScanEngine::options(); a change takes effect at the
// next event that uses it.
#include <cstddef>
#include <cstdint>

#include "sim/hw/engine/engine_frame.h"
#include "sim/kernel/virtual_time.h"

namespace sim::hw {

// The most data bytes one OP_DECODE_REPORT message carries: its payload less the code type.
inline constexpr std::size_t kMaxDecodePieceData = kMsgMaxPayload - 1;
static_assert(kMaxDecodePieceData == 250);

struct EngineOptions {
    // From the host's RTS going high to the engine raising its own RTS (the host's CTS).
    kernel::Micros ctsDelay = 200;
    // From the last byte of a host message to the engine's answer.
    kernel::Micros processingDelay = kernel::millis(1);
    // From OP_SESSION_START to the decoded data of a barcode in front of the engine. A barcode that
    // takes the scan time or longer is not decoded.
    kernel::Micros decodeDelay = kernel::millis(50);
    // How long the engine waits for the host's OP_ACK or OP_NAK after an OP_DECODE_REPORT
    // message has left before it sends the message again.
    kernel::Micros answerTimeout = kernel::millis(100);
    // A message whose next byte is this late is dropped unanswered.
    kernel::Micros byteTimeout = kernel::millis(20);
    // Quiet time after which the engine falls asleep; kernel::kNever keeps it awake.
    kernel::Micros idleTime = kernel::seconds(5);
    // From the falling edge of the wake line to the engine being awake.
    kernel::Micros wakeDelay = kernel::millis(2);
    // Times one OP_DECODE_REPORT message is sent again after an OP_NAK, and as many times again
    // after a missing answer, before the engine gives the barcode up.
    std::uint32_t maxResends = 2;
    // Data bytes per OP_DECODE_REPORT message, 1 ... kMaxDecodePieceData (values outside are
    // clamped).
    std::size_t maxPieceData = kMaxDecodePieceData;
};

}  // namespace sim::hw
