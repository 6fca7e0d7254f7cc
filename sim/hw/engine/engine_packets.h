#pragma once
// Builds the packets the scan engine sends, in the frame the host shares with it:
// L | opcode | source | status | data | checksum.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "codewick/engine/packet.h"

namespace sim::hw {

// What the engine puts in the source byte of every packet it sends.
inline constexpr std::uint8_t kEngineSource = 0x00;
// The revision reply; the host takes its data whatever the opcode.
inline constexpr std::uint8_t kRevisionReplyOpcode = 0xA4;
// The longest data a packet carries.
inline constexpr std::size_t kMaxEnginePacketData =
    codewick::engine::kMaxLength - codewick::engine::kHeaderSize;

using EnginePacket = std::array<std::uint8_t, codewick::engine::kMaxPacketSize>;

// Writes a packet whose data is `head` then `tail`, checksum included, and returns its size on
// the line (L + 2); 0, with `out` unchanged, when the data is longer than a packet holds.
std::size_t buildEnginePacket(EnginePacket& out, std::uint8_t opcode, std::uint8_t status,
                              std::span<const std::uint8_t> head = {},
                              std::span<const std::uint8_t> tail = {});

}  // namespace sim::hw
