/*
 * Frames received bytes one at a time, using the length byte to find where each message ends.
 */
#include "sim/hw/engine/engine_packet_assembler.h"

namespace sim::hw {

EnginePacketAssembler::Step EnginePacketAssembler::add(std::uint8_t byte) {
    if (complete_) {
        reset();
    }
    if (count_ == 0 && byte < kMsgMinLength) {
        return Step::Dropped;
    }
    bytes_[count_++] = byte;
    // A length byte of 4 ends the message at its sixth byte.
    complete_ = count_ == bytes_[kMsgLength] + kMsgCheckSize;
    return complete_ ? Step::Complete : Step::Incomplete;
}

void EnginePacketAssembler::reset() {
    count_ = 0;
    complete_ = false;
}

}  // namespace sim::hw
