#pragma once
// The eight host packets that never change, checksum included, ready to go on the line as they
// are. They carry their opcode's name: packets::AIM_ON is the packet, AIM_ON its opcode.
#include <array>
#include <cstdint>

#include "codewick/engine/opcodes.h"
#include "codewick/engine/packet.h"

namespace codewick::engine {

inline constexpr std::size_t kFixedPacketSize = kHeaderSize + kChecksumSize;
using FixedPacket = std::array<std::uint8_t, kFixedPacketSize>;

namespace packets {

inline constexpr FixedPacket REQUEST_REVISION = {0x04, 0xA3, 0x04, 0x00, 0xFF, 0x55};
inline constexpr FixedPacket AIM_OFF = {0x04, 0xC4, 0x04, 0x00, 0xFF, 0x34};
inline constexpr FixedPacket AIM_ON = {0x04, 0xC5, 0x04, 0x00, 0xFF, 0x33};
inline constexpr FixedPacket CMD_ACK = {0x04, 0xD0, 0x04, 0x00, 0xFF, 0x28};
inline constexpr FixedPacket CMD_NAK = {0x04, 0xD1, 0x04, 0x00, 0xFF, 0x27};
inline constexpr FixedPacket START_DECODE = {0x04, 0xE4, 0x04, 0x00, 0xFF, 0x14};
inline constexpr FixedPacket STOP_DECODE = {0x04, 0xE5, 0x04, 0x00, 0xFF, 0x13};
inline constexpr FixedPacket SCAN_ENABLE = {0x04, 0xE9, 0x04, 0x00, 0xFF, 0x0F};

// A typo in a constant above fails the build rather than a scan.
constexpr bool isFixedPacket(const FixedPacket& packet, std::uint8_t opcode) {
    return packet[kLengthOffset] == kHeaderSize && packet[kOpcodeOffset] == opcode &&
           packet[kSourceOffset] == kHostSource && packet[kStatusOffset] == kHostStatus &&
           checksumMatches(packet.data());
}
static_assert(isFixedPacket(REQUEST_REVISION, engine::REQUEST_REVISION));
static_assert(isFixedPacket(AIM_OFF, engine::AIM_OFF));
static_assert(isFixedPacket(AIM_ON, engine::AIM_ON));
static_assert(isFixedPacket(CMD_ACK, engine::CMD_ACK));
static_assert(isFixedPacket(CMD_NAK, engine::CMD_NAK));
static_assert(isFixedPacket(START_DECODE, engine::START_DECODE));
static_assert(isFixedPacket(STOP_DECODE, engine::STOP_DECODE));
static_assert(isFixedPacket(SCAN_ENABLE, engine::SCAN_ENABLE));

}  // namespace packets
}  // namespace codewick::engine
