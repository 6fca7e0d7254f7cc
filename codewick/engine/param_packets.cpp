/*
 * Fills preset parameter packets in place and encodes single entries for a stream. Each fill
 * writes its data first and the checksum last, since the checksum covers the data and is placed by
 * the length byte. The entries that encodeStreamEntry builds have the form fillParamStream copies
 * unchanged.
 */
#include "codewick/engine/param_packets.h"

#include <algorithm>

namespace codewick::engine {

void fillOneByteParam(OneByteParamPacket& packet, std::uint8_t number, std::uint8_t value) {
    packet.bytes[kParamDataOffset] = number;
    packet.bytes[kParamDataOffset + 1] = value;
    PacketChecksum(packet.bytes.data(), false);
}

void fillTwoByteParam(TwoByteParamPacket& packet, std::uint8_t high, std::uint8_t low,
                      std::uint8_t value) {
    packet.bytes[kParamDataOffset] = high;
    packet.bytes[kParamDataOffset + 1] = low;
    packet.bytes[kParamDataOffset + 2] = value;
    PacketChecksum(packet.bytes.data(), false);
}

std::uint32_t fillParamStream(StreamParamPacket& packet, std::span<const std::uint8_t> stream) {
    if (stream.size() > kMaxStreamData) {
        return 1;
    }
    // At the 250-byte limit L is 255, the most one byte can hold.
    packet.bytes[kLengthOffset] = static_cast<std::uint8_t>(kParamHeaderSize + stream.size());
    std::copy(stream.begin(), stream.end(), packet.bytes.begin() + kParamDataOffset);
    PacketChecksum(packet.bytes.data(), false);
    return 0;
}

std::size_t encodeStreamEntry(std::uint16_t number, std::uint8_t value,
                              std::span<std::uint8_t> out) {
    const auto high = static_cast<std::uint8_t>(number >> 8);
    const auto low = static_cast<std::uint8_t>(number & 0xFF);
    // 0x9C goes out as one byte and 0xF022 as F0 22; 0x0100 is refused because 0x01 is no prefix,
    // 0x00F0 because its single byte is one.
    const bool extended = high != 0;
    const std::uint8_t first = extended ? high : low;
    const bool isPrefix = first == kParamPrefixF0 || first == kParamPrefixF1;
    // The engine reads a first byte 0xF0 or 0xF1 as a prefix, and only those.
    if (extended != isPrefix) {
        return 0;
    }
    const std::size_t size = extended ? 3 : 2;
    if (out.size() < size) {
        return 0;
    }
    std::size_t at = 0;
    if (extended) {
        out[at++] = high;
    }
    out[at++] = low;
    out[at++] = value;
    return at;
}

}  // namespace codewick::engine
