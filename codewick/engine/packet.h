#pragma once
// The frame every packet between the host and the scan engine shares:
//
//   L | opcode | message source | status | data (L - 4 bytes) | checksum high | checksum low
//
// L counts the bytes before the checksum, so a packet occupies L + 2 bytes on the line. The
// checksum is the two's complement of the 16-bit sum of those L bytes.
//
// The read helpers take the bytes received so far and never look past them or past L, so a
// damaged length byte cannot make them read outside the buffer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "codewick/engine/opcodes.h"

namespace codewick::engine {

inline constexpr std::size_t kLengthOffset = 0;
inline constexpr std::size_t kOpcodeOffset = 1;
inline constexpr std::size_t kSourceOffset = 2;
inline constexpr std::size_t kStatusOffset = 3;
inline constexpr std::size_t kDataOffset = 4;
// The smallest L: a packet without data.
inline constexpr std::size_t kHeaderSize = 4;
inline constexpr std::size_t kChecksumSize = 2;
// L is one byte.
inline constexpr std::size_t kMaxLength = 0xFF;
inline constexpr std::size_t kMaxPacketSize = kMaxLength + kChecksumSize;

// What the host puts in every packet it sends.
inline constexpr std::uint8_t kHostSource = 0x04;
inline constexpr std::uint8_t kHostStatus = 0x00;

// DECODE_DATA: status bit saying more packets of the same barcode follow, then the code type
// and the data bytes.
inline constexpr std::uint8_t kContinuationBit = 0x02;
inline constexpr std::size_t kCodeTypeOffset = 4;
inline constexpr std::size_t kDecodeDataOffset = 5;

// Every receive buffer holds the largest packet: the length byte and up to 256 more.
inline constexpr std::size_t kReceiveBufferSize = 257;
static_assert(kReceiveBufferSize >= kMaxPacketSize);
using ReceiveBuffer = std::array<std::uint8_t, kReceiveBufferSize>;

// The checksum over bytes 0 ... L - 1 of `packet`, which must hold L bytes.
constexpr std::uint16_t computeChecksum(const std::uint8_t* packet) {
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < packet[kLengthOffset]; ++i) {
        sum = static_cast<std::uint16_t>(sum + packet[i]);
    }
    return static_cast<std::uint16_t>(0x10000u - sum);
}

// True when `packet` (L + 2 bytes) is a frame whose stored checksum matches its bytes.
constexpr bool checksumMatches(const std::uint8_t* packet) {
    const std::size_t length = packet[kLengthOffset];
    if (length < kHeaderSize) {
        return false;
    }
    const auto stored = static_cast<std::uint16_t>(packet[length] << 8 | packet[length + 1]);
    return stored == computeChecksum(packet);
}

// With `verify` false: writes the checksum to offsets L and L + 1 and returns 0. With `verify`
// true: returns 0 when the stored checksum matches, 1 when it does not. The buffer holds L + 2
// bytes. A length byte below 4 (or a null buffer) is no packet: nothing is written, result 1.
std::uint32_t PacketChecksum(std::uint8_t* packet, bool verify);

// L, or 0 for an empty buffer.
constexpr std::uint8_t packetLength(std::span<const std::uint8_t> packet) {
    return packet.empty() ? 0 : packet[kLengthOffset];
}

// Bytes on the line: L + 2.
constexpr std::size_t packetLineSize(std::span<const std::uint8_t> packet) {
    return packetLength(packet) + kChecksumSize;
}

constexpr std::uint8_t packetOpcode(std::span<const std::uint8_t> packet) {
    return packet.size() > kOpcodeOffset ? packet[kOpcodeOffset] : 0;
}

// Bytes `from` ... L - 1, cut to what the buffer holds; empty when L <= `from`.
constexpr std::span<const std::uint8_t> packetField(std::span<const std::uint8_t> packet,
                                                    std::size_t from) {
    std::size_t end = packetLength(packet);
    if (end > packet.size()) {
        end = packet.size();
    }
    return from < end ? packet.subspan(from, end - from) : std::span<const std::uint8_t>{};
}

// True for a DECODE_DATA packet announcing more pieces of the same barcode. Other status bits,
// and the status of other packets, mean nothing to the host.
constexpr bool decodeDataContinues(std::span<const std::uint8_t> packet) {
    return packet.size() > kStatusOffset && packetOpcode(packet) == DECODE_DATA &&
           (packet[kStatusOffset] & kContinuationBit) != 0;
}

// The code type of a DECODE_DATA packet; 0 (no known type) when L leaves no room for it.
constexpr std::uint8_t decodeCodeType(std::span<const std::uint8_t> packet) {
    const auto field = packetField(packet, kCodeTypeOffset);
    return field.empty() ? 0 : field[0];
}

// The data bytes of a DECODE_DATA packet: offsets 5 ... L - 1, none when L <= 5.
constexpr std::span<const std::uint8_t> decodeData(std::span<const std::uint8_t> packet) {
    return packetField(packet, kDecodeDataOffset);
}

// The revision reply's text, one character per byte: offsets 4 ... L - 1, none when L <= 4.
constexpr std::span<const std::uint8_t> revisionText(std::span<const std::uint8_t> packet) {
    return packetField(packet, kDataOffset);
}

}  // namespace codewick::engine
