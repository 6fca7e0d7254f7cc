#include "fuzz/support/packet_frames.h"

#include "codewick/engine/packet.h"

namespace talvik::fuzz {

std::size_t fixFrameChecksums(std::span<std::uint8_t> bytes, std::uint32_t leaveBad) {
    using codewick::engine::kChecksumSize;
    using codewick::engine::kHeaderSize;
    std::size_t frames = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t length = bytes[at];
        if (length < kHeaderSize || bytes.size() - at < length + kChecksumSize) {
            break;
        }
        std::uint8_t* frame = bytes.data() + at;
        if (frames >= 32 || (leaveBad >> frames & 1u) == 0) {
            const std::uint16_t sum = codewick::engine::computeChecksum(frame);
            frame[length] = static_cast<std::uint8_t>(sum >> 8);
            frame[length + 1] = static_cast<std::uint8_t>(sum);
        }
        ++frames;
        at += length + kChecksumSize;
    }
    return frames;
}

}  // namespace talvik::fuzz
