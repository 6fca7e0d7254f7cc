#pragma once
// The fixed waits, counts and port time-outs of the engine link and the pod lines, in
// milliseconds. The engine relies on them: it needs time to answer RTS, to take a packet before
// RTS drops, and to wake on the wake line.
#include <cstdint>

#include "platform/serial.h"

namespace codewick::engine {

// Handshake: after raising RTS, before the first CTS check; then between checks.
inline constexpr std::uint32_t kCtsFirstCheckMs = 10;
inline constexpr std::uint32_t kCtsCheckIntervalMs = 1;
// Every caller of RequestToSend allows this many checks.
inline constexpr std::uint32_t kCtsChecks = 1000;
// After a write, before RTS drops.
inline constexpr std::uint32_t kRtsHoldAfterWriteMs = 10;
// A send is written at most this many times, with a pause between attempts.
inline constexpr std::uint16_t kMaxRetries = 2;
inline constexpr std::uint32_t kRetryPauseMs = 50;
// ReadScanner: tries for the length byte, and the pause after each unsuccessful one.
inline constexpr int kLengthTries = 2;
inline constexpr std::uint32_t kLengthRetryPauseMs = 1;

// Standing port time-outs, set when the pod's port is opened.
inline constexpr platform::CommTimeouts kStandingTimeouts{
    .readIntervalTimeout = 10,
    .readTotalTimeoutMultiplier = 3,
    .readTotalTimeoutConstant = 50,
    .writeTotalTimeoutMultiplier = 3,
    .writeTotalTimeoutConstant = 50,
};
// SendScan's reply read: short, since the engine answers a scan start at once.
inline constexpr std::uint32_t kScanReplyIntervalMs = 2;
inline constexpr std::uint32_t kScanReplyPerByteMs = 2;
inline constexpr std::uint32_t kScanReplyConstantMs = 20;
// ReadScanner's read; the constant is the caller's time-out.
inline constexpr std::uint32_t kReadScannerIntervalMs = 10;
inline constexpr std::uint32_t kReadScannerPerByteMs = 2;

// Port set-up: after the first RTS drop, before the pod lines are switched on.
inline constexpr std::uint32_t kAfterFirstRtsDropMs = 2;
// Pod line power-down: settling time at the end.
inline constexpr std::uint32_t kPowerDownSettleMs = 10;

// Wake: the pulse on the wake line, the settling time after it, and the longest hold.
inline constexpr std::uint32_t kWakePulseMs = 1;
inline constexpr std::uint32_t kWakeSettleMs = 8;
inline constexpr std::uint32_t kWakeHoldPauses = 2000;
inline constexpr std::uint32_t kWakeHoldPauseMs = 1;

}  // namespace codewick::engine
