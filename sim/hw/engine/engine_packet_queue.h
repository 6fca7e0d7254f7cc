#pragma once
// Host packets the engine has received and not yet processed, each with the time its processing
// is due, first in first out, in fixed storage. The host waits for an answer before it sends
// again, so more than a couple never wait at once; a packet that finds the queue full is lost,
// as a busy engine would lose it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "sim/hw/engine/engine_frame.h"
#include "sim/kernel/virtual_time.h"

namespace sim::hw {

class EnginePacketQueue {
public:
    static constexpr std::size_t kCapacity = 4;

    struct Entry {
        kernel::Micros due = 0;
        std::size_t size = 0;
        EngineMessage bytes{};
        std::span<const std::uint8_t> packet() const { return {bytes.data(), size}; }
    };

    // False, and nothing queued, when the queue is full or the packet too long.
    bool push(kernel::Micros due, std::span<const std::uint8_t> packet);
    bool empty() const { return count_ == 0; }
    // The oldest entry; only while not empty.
    const Entry& front() const { return entries_[head_]; }
    void pop();
    void clear();

private:
    std::array<Entry, kCapacity> entries_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace sim::hw
