/*
 * Writes or checks a packet's checksum in place, refusing a length byte below the header size.
 */
#include "codewick/engine/packet.h"

namespace codewick::engine {

std::uint32_t PacketChecksum(std::uint8_t* packet, bool verify) {
    if (packet == nullptr || packet[kLengthOffset] < kHeaderSize) {
        return 1;
    }
    if (verify) {
        return checksumMatches(packet) ? 0 : 1;
    }
    const std::size_t length = packet[kLengthOffset];
    const std::uint16_t checksum = computeChecksum(packet);
    // High byte first: for 04 A3 04 00 the sum is 0xAB, so FF 55 follows.
    packet[length] = static_cast<std::uint8_t>(checksum >> 8);
    packet[length + 1] = static_cast<std::uint8_t>(checksum & 0xFF);
    return 0;
}

}  // namespace codewick::engine
