#pragma once
// The message frame of the engine's host port, as the engine's firmware lays it out:
//
//   length | opcode | source | status | payload (length - 4 bytes) | check high | check low
//
// `length` counts every byte before the check word, so a message takes length + 2 bytes on
// the line. The check word is the sum of those bytes, negated in 16 bits: adding it to the sum
// gives zero. The firmware checks it on every message it takes in and writes it into every
// message it sends.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace sim::hw {

// Offsets within a message.
inline constexpr std::size_t kMsgLength = 0;
inline constexpr std::size_t kMsgOpcode = 1;
inline constexpr std::size_t kMsgSource = 2;
inline constexpr std::size_t kMsgStatus = 3;
inline constexpr std::size_t kMsgPayload = 4;

// A message with no payload has length 4; the length is one byte.
inline constexpr std::size_t kMsgMinLength = kMsgPayload;
inline constexpr std::size_t kMsgMaxLength = 0xFF;
inline constexpr std::size_t kMsgCheckSize = 2;
inline constexpr std::size_t kMsgMaxSize = kMsgMaxLength + kMsgCheckSize;
inline constexpr std::size_t kMsgMaxPayload = kMsgMaxLength - kMsgPayload;

// The source the engine names in the messages it sends (what the host names is not looked at).
inline constexpr std::uint8_t SRC_ENGINE = 0x00;

// Status bits of the messages the engine sends. STAT_MORE: more messages of the same report
// follow (a decoded label too long for one message).
inline constexpr std::uint8_t STAT_MORE = 0x02;

using EngineMessage = std::array<std::uint8_t, kMsgMaxSize>;

// The check word of a message whose length byte and body are `body` (exactly `length` bytes).
std::uint16_t msgCheckWord(std::span<const std::uint8_t> body);

// True when `message` holds a whole message (a length of at least 4 and length + 2 bytes) whose
// check word matches its body. Bytes after the check word are not looked at.
bool msgIntact(std::span<const std::uint8_t> message);

// The length byte of a message, 0 for no bytes at all.
constexpr std::uint8_t msgLength(std::span<const std::uint8_t> message) {
    return message.empty() ? 0 : message[kMsgLength];
}

constexpr std::uint8_t msgOpcode(std::span<const std::uint8_t> message) {
    return message.size() > kMsgOpcode ? message[kMsgOpcode] : 0;
}

// The payload from `from` bytes into it up to the check word, within what `message` holds.
std::span<const std::uint8_t> msgPayload(std::span<const std::uint8_t> message,
                                         std::size_t from = 0);

// The header of a message to send.
struct MsgHeader {
    std::uint8_t opcode;
    std::uint8_t status = 0;
    std::uint8_t source = SRC_ENGINE;
};

// Writes a message whose payload is `head` then `tail`, check word included, and returns its
// size on the line (length + 2); 0, with `out` unchanged, when the payload would not fit.
std::size_t writeMessage(EngineMessage& out, MsgHeader header,
                         std::span<const std::uint8_t> head = {},
                         std::span<const std::uint8_t> tail = {});

}  // namespace sim::hw
