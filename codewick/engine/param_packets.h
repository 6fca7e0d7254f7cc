#pragma once
// The three PARAM_SEND layouts, each a buffer whose header is preset:
//
//   L | 0xC6 | 0x04 | 0x00 | beep 0xFF | parameter data | checksum
//
// A fill writes the parameter data (and, for the stream, L) and recomputes the checksum in
// place; the packet is then packetLineSize(bytes) bytes long. The status byte stays 0x00, so
// the engine keeps no change permanently. The link owns one buffer of each kind for the whole
// run.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "codewick/engine/opcodes.h"
#include "codewick/engine/packet.h"

namespace codewick::engine {

inline constexpr std::size_t kBeepOffset = 4;
inline constexpr std::uint8_t kNoBeep = 0xFF;
inline constexpr std::size_t kParamHeaderSize = 5;
inline constexpr std::size_t kParamDataOffset = kParamHeaderSize;
// The largest stream sent, and the room its buffer has after the header.
inline constexpr std::size_t kMaxStreamData = 250;
inline constexpr std::size_t kStreamRoom = 255;
// High bytes that make a parameter number two bytes long.
inline constexpr std::uint8_t kParamPrefixF0 = 0xF0;
inline constexpr std::uint8_t kParamPrefixF1 = 0xF1;

// Parameter numbers 0x00 ... 0xFF: number, value.
struct OneByteParamPacket {
    static constexpr std::uint8_t kLength = 7;
    std::array<std::uint8_t, kLength + kChecksumSize> bytes{kLength, PARAM_SEND, kHostSource,
                                                            kHostStatus, kNoBeep};
};

// Parameter numbers 0xF0nn and 0xF1nn: high byte, low byte, value.
struct TwoByteParamPacket {
    static constexpr std::uint8_t kLength = 8;
    std::array<std::uint8_t, kLength + kChecksumSize> bytes{kLength, PARAM_SEND, kHostSource,
                                                            kHostStatus, kNoBeep};
};

// Several parameters: n stream bytes, L = n + 5. Until filled it is an empty stream.
struct StreamParamPacket {
    std::array<std::uint8_t, kParamHeaderSize + kStreamRoom> bytes{
        kParamHeaderSize, PARAM_SEND, kHostSource, kHostStatus, kNoBeep};
};
static_assert(kParamHeaderSize + kMaxStreamData + kChecksumSize <=
              sizeof(StreamParamPacket{}.bytes));

void fillOneByteParam(OneByteParamPacket& packet, std::uint8_t number, std::uint8_t value);

void fillTwoByteParam(TwoByteParamPacket& packet, std::uint8_t high, std::uint8_t low,
                      std::uint8_t value);

// Copies a ready-made stream into the packet. Returns 0, or 1 with the packet unchanged when
// the stream is longer than kMaxStreamData.
std::uint32_t fillParamStream(StreamParamPacket& packet, std::span<const std::uint8_t> stream);

// Writes one stream entry at the start of `out`: a number below 0x100 as one byte, 0xF0nn and
// 0xF1nn as two, then the value. Returns the bytes written (2 or 3), or 0 with nothing written
// when the number has no stream form (other numbers above 0xFF, and 0xF0 and 0xF1 themselves,
// which the engine would take for a prefix) or `out` is too short.
std::size_t encodeStreamEntry(std::uint16_t number, std::uint8_t value,
                              std::span<std::uint8_t> out);

}  // namespace codewick::engine
