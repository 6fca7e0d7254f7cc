#pragma once
// Opcodes of the engine packets the host sends or handles (byte 1 of every packet).
#include <cstdint>

namespace codewick::engine {

// Host to engine.
inline constexpr std::uint8_t REQUEST_REVISION = 0xA3;  // the reply carries the revision text
inline constexpr std::uint8_t AIM_OFF = 0xC4;
inline constexpr std::uint8_t AIM_ON = 0xC5;
inline constexpr std::uint8_t PARAM_SEND = 0xC6;
inline constexpr std::uint8_t START_DECODE = 0xE4;
inline constexpr std::uint8_t STOP_DECODE = 0xE5;
inline constexpr std::uint8_t SCAN_ENABLE = 0xE9;

// Both ways: accepted, and rejected (send again).
inline constexpr std::uint8_t CMD_ACK = 0xD0;
inline constexpr std::uint8_t CMD_NAK = 0xD1;

// Engine to host: a decoded barcode or one piece of it.
inline constexpr std::uint8_t DECODE_DATA = 0xF3;

}  // namespace codewick::engine
