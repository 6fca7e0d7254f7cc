#pragma once
// The opcodes of the engine's host port (byte 1 of every message), by the firmware's names.
#include <cstdint>

namespace sim::hw {

// From the host.
inline constexpr std::uint8_t OP_REVISION_QUERY = 0xA3;  // answered by OP_REVISION_REPORT alone
inline constexpr std::uint8_t OP_AIMER_OFF = 0xC4;
inline constexpr std::uint8_t OP_AIMER_ON = 0xC5;
inline constexpr std::uint8_t OP_PARAM_WRITE = 0xC6;    // beep code, then parameter entries
inline constexpr std::uint8_t OP_SESSION_START = 0xE4;  // the host's trigger: decode a label
inline constexpr std::uint8_t OP_SESSION_STOP = 0xE5;
inline constexpr std::uint8_t OP_SCANNER_ENABLE = 0xE9;

// Both ways: the last message was taken, or refused (to be sent again).
inline constexpr std::uint8_t OP_ACK = 0xD0;
inline constexpr std::uint8_t OP_NAK = 0xD1;

// To the host.
inline constexpr std::uint8_t OP_REVISION_REPORT = 0xA4;  // the revision text
inline constexpr std::uint8_t OP_DECODE_REPORT = 0xF3;    // code type, then label data
inline constexpr std::uint8_t OP_EVENT_REPORT = 0xF6;     // an event nobody asked for

}  // namespace sim::hw
