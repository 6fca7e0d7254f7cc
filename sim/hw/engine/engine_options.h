#pragma once
// How fast the simulated scan engine reacts and how it cuts long barcodes into packets. Every
// field may be changed between runs through ScanEngine::options(); a change takes effect at the
// next event that uses it.
#include <cstddef>
#include <cstdint>

#include "sim/kernel/virtual_time.h"

namespace sim::hw {

// The most data bytes one DECODE_DATA packet carries: L is one byte, and the code type and
// header take five of its 255.
inline constexpr std::size_t kMaxDecodePieceData = 250;

struct EngineOptions {
    // From the host's RTS going high to the engine raising its own RTS (the host's CTS).
    kernel::Micros ctsDelay = 200;
    // From the last byte of a host packet to the engine's answer.
    kernel::Micros processingDelay = kernel::millis(1);
    // From START_DECODE to the decoded data of a barcode in front of the engine. A barcode that
    // takes the scan time or longer is not decoded.
    kernel::Micros decodeDelay = kernel::millis(50);
    // How long the engine waits for the host's CMD_ACK or CMD_NAK after a DECODE_DATA packet
    // has left before it sends the packet again.
    kernel::Micros answerTimeout = kernel::millis(100);
    // A packet whose next byte is this late is dropped unanswered.
    kernel::Micros byteTimeout = kernel::millis(20);
    // Quiet time after which the engine falls asleep; kernel::kNever keeps it awake.
    kernel::Micros idleTime = kernel::seconds(5);
    // From the falling edge of the wake line to the engine being awake.
    kernel::Micros wakeDelay = kernel::millis(2);
    // Times one DECODE_DATA packet is sent again after a CMD_NAK or a missing answer before
    // the engine gives the barcode up.
    std::uint32_t maxResends = 2;
    // Data bytes per DECODE_DATA packet, 1 ... kMaxDecodePieceData (values outside are clamped).
    std::size_t maxPieceData = kMaxDecodePieceData;
};

}  // namespace sim::hw
