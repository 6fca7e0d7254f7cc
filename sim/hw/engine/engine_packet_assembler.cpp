#include "sim/hw/engine/engine_packet_assembler.h"

namespace sim::hw {

using namespace codewick::engine;

EnginePacketAssembler::Step EnginePacketAssembler::add(std::uint8_t byte) {
    if (complete_) {
        reset();
    }
    if (count_ == 0 && byte < kHeaderSize) {
        return Step::Dropped;
    }
    bytes_[count_++] = byte;
    complete_ = count_ == bytes_[kLengthOffset] + kChecksumSize;
    return complete_ ? Step::Complete : Step::Incomplete;
}

void EnginePacketAssembler::reset() {
    count_ = 0;
    complete_ = false;
}

}  // namespace sim::hw
