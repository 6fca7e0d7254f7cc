/*
 * Walks the bytes by their length bytes and rewrites check words in place, leaving lengths and
 * contents alone.
 */
#include "fuzz/support/packet_frames.h"

#include "sim/hw/engine/engine_frame.h"

namespace talvik::fuzz {

std::size_t fixFrameChecksums(std::span<std::uint8_t> bytes, std::uint32_t leaveBad) {
    using sim::hw::kMsgCheckSize;
    using sim::hw::kMsgMinLength;
    std::size_t frames = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t length = bytes[at];
        if (length < kMsgMinLength || bytes.size() - at < length + kMsgCheckSize) {
            break;
        }
        // Testing for 32 first keeps the shift within the mask's width; leaveBad 4 spares only
        // frame 2.
        if (frames >= 32 || (leaveBad >> frames & 1u) == 0) {
            // The check word as the engine writes it.
            const std::uint16_t check = sim::hw::msgCheckWord(bytes.subspan(at, length));
            // High byte first: 0x1234 is stored as 0x12, 0x34.
            bytes[at + length] = static_cast<std::uint8_t>(check >> 8);
            bytes[at + length + 1] = static_cast<std::uint8_t>(check);
        }
        ++frames;
        at += length + kMsgCheckSize;
    }
    return frames;
}

}  // namespace talvik::fuzz
