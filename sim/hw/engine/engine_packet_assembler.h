#pragma once
// Gathers the bytes the engine receives into whole messages: a length byte, then length + 1
// more. A length byte below 4 cannot start a message and is dropped, so the engine finds the
// next message after line noise; a partial message is dropped by the caller when its bytes
// stop coming (reset()).
#include <cstddef>
#include <cstdint>
#include <span>

#include "sim/hw/engine/engine_frame.h"

namespace sim::hw {

class EnginePacketAssembler {
public:
    enum class Step {
        Incomplete,  // the byte belongs to a message still arriving
        Complete,    // the byte ended a message: packet() holds it until the next add()
        Dropped,     // the byte cannot start a message
    };

    Step add(std::uint8_t byte);
    // The message just completed, length + 2 bytes.
    std::span<const std::uint8_t> packet() const { return {bytes_.data(), count_}; }
    // Some bytes of a message have arrived, not all.
    bool partial() const { return count_ > 0 && !complete_; }
    void reset();

private:
    EngineMessage bytes_{};
    std::size_t count_ = 0;
    bool complete_ = false;
};

}  // namespace sim::hw
