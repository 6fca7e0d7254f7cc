/*
 * Builds and checks messages around one checksum: writeMessage() appends the word that msgIntact()
 * computes again from the received bytes. The length byte drives both, so the check comes first
 * and msgPayload() is left to cut the body out.
 */
#include "sim/hw/engine/engine_frame.h"

#include <algorithm>

namespace sim::hw {

std::uint16_t msgCheckWord(std::span<const std::uint8_t> body) {
    std::uint32_t sum = 0;
    for (const std::uint8_t byte : body) {
        sum += byte;
    }
    // Body 04 D0 00 00 sums to 0xD4, giving 0xFF2C; the two add up to 0x10000, which is 0 in 16
    // bits.
    return static_cast<std::uint16_t>(~sum + 1);
}

bool msgIntact(std::span<const std::uint8_t> message) {
    const std::size_t length = msgLength(message);
    // Must come before the check bytes are read, which lie just past the length.
    if (length < kMsgMinLength || message.size() < length + kMsgCheckSize) {
        return false;
    }
    const std::uint16_t check = msgCheckWord(message.first(length));
    return message[length] == (check >> 8) && message[length + 1] == (check & 0xFF);
}

std::span<const std::uint8_t> msgPayload(std::span<const std::uint8_t> message, std::size_t from) {
    // A message cut short yields only the bytes that are there.
    const std::size_t end = std::min<std::size_t>(msgLength(message), message.size());
    const std::size_t begin = kMsgPayload + from;
    return begin < end ? message.subspan(begin, end - begin) : std::span<const std::uint8_t>{};
}

std::size_t writeMessage(EngineMessage& out, MsgHeader header, std::span<const std::uint8_t> head,
                         std::span<const std::uint8_t> tail) {
    const std::size_t payload = head.size() + tail.size();
    // At the limit of 251 payload bytes the length is 255, the most its byte can hold.
    if (payload > kMsgMaxPayload) {
        return 0;
    }
    const std::size_t length = kMsgPayload + payload;
    out[kMsgLength] = static_cast<std::uint8_t>(length);
    out[kMsgOpcode] = header.opcode;
    out[kMsgSource] = header.source;
    out[kMsgStatus] = header.status;
    std::copy(tail.begin(), tail.end(),
              std::copy(head.begin(), head.end(), out.begin() + kMsgPayload));
    const std::uint16_t check = msgCheckWord(std::span(out).first(length));
    out[length] = static_cast<std::uint8_t>(check >> 8);
    out[length + 1] = static_cast<std::uint8_t>(check);
    return length + kMsgCheckSize;
}

}  // namespace sim::hw
