#pragma once
// Gathers the bytes the engine receives into whole packets: a length byte L, then L + 1 more.
// A length byte below 4 cannot start a packet and is dropped, so the engine finds the next
// packet after line noise; a partial packet is dropped by the caller when its bytes stop
// coming (reset()).
#include <cstddef>
#include <cstdint>
#include <span>

#include "codewick/engine/packet.h"

namespace sim::hw {

class EnginePacketAssembler {
public:
    enum class Step {
        Incomplete,  // the byte belongs to a packet still arriving
        Complete,    // the byte ended a packet: packet() holds it until the next add()
        Dropped,     // the byte cannot start a packet
    };

    Step add(std::uint8_t byte);
    // The packet just completed, L + 2 bytes.
    std::span<const std::uint8_t> packet() const { return {bytes_.data(), count_}; }
    // Some bytes of a packet have arrived, not all.
    bool partial() const { return count_ > 0 && !complete_; }
    void reset();

private:
    codewick::engine::ReceiveBuffer bytes_{};
    std::size_t count_ = 0;
    bool complete_ = false;
};

}  // namespace sim::hw
