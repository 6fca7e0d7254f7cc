/*
 * Keeps packets in a ring: push() writes behind the newest entry, pop() advances the head, and
 * both wrap at kCapacity.
 */
#include "sim/hw/engine/engine_packet_queue.h"

#include <algorithm>

namespace sim::hw {

bool EnginePacketQueue::push(kernel::Micros due, std::span<const std::uint8_t> packet) {
    if (count_ == kCapacity || packet.size() > kMsgMaxSize) {
        return false;
    }
    // With head_ 3 and count_ 2, the new entry goes into slot (3 + 2) % 4 = 1.
    Entry& entry = entries_[(head_ + count_) % kCapacity];
    entry.due = due;
    entry.size = packet.size();
    std::copy(packet.begin(), packet.end(), entry.bytes.begin());
    ++count_;
    return true;
}

void EnginePacketQueue::pop() {
    if (count_ == 0) {
        return;
    }
    head_ = (head_ + 1) % kCapacity;
    --count_;
}

void EnginePacketQueue::clear() {
    head_ = 0;
    count_ = 0;
}

}  // namespace sim::hw
