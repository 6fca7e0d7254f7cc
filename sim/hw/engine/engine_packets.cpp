/*
 * Lays out one engine packet in the caller's buffer: header, the two data pieces end to end, then
 * the checksum.
 */
#include "sim/hw/engine/engine_packets.h"

#include <algorithm>

namespace sim::hw {

using namespace codewick::engine;

std::size_t buildEnginePacket(EnginePacket& out, std::uint8_t opcode, std::uint8_t status,
                              std::span<const std::uint8_t> head,
                              std::span<const std::uint8_t> tail) {
    const std::size_t dataSize = head.size() + tail.size();
    if (dataSize > kMaxEnginePacketData) {
        return 0;
    }
    // The length byte counts header and data but not the checksum bytes.
    out[kLengthOffset] = static_cast<std::uint8_t>(kHeaderSize + dataSize);
    out[kOpcodeOffset] = opcode;
    out[kSourceOffset] = kEngineSource;
    out[kStatusOffset] = status;
    auto data = std::copy(head.begin(), head.end(), out.begin() + kDataOffset);
    std::copy(tail.begin(), tail.end(), data);
    // Comes last because the checksum needs the length and data in place.
    PacketChecksum(out.data(), false);
    return kHeaderSize + dataSize + kChecksumSize;
}

}  // namespace sim::hw
