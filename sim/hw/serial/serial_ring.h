#pragma once
// A first-in first-out ring of values with a fixed capacity: the receive queue of a serial end
// and the bytes it has on the wire.
//
// The storage is allocated when the ring is made or resized, never per value, so moving bytes
// through a line costs no allocation. `pushGrowing` doubles the storage when it is full; it is
// for queues that must not lose values (bytes already sent) and settles at their high-water
// mark.
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace sim::hw {

template <typename T>
class SerialRing {
public:
    explicit SerialRing(std::size_t capacity) : slots_(std::max<std::size_t>(capacity, 1)) {}

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return slots_.size(); }
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ == slots_.size(); }

    // False, and nothing stored, when the ring is full.
    bool push(const T& value) {
        if (full()) {
            return false;
        }
        slots_[(head_ + size_) % slots_.size()] = value;
        ++size_;
        return true;
    }
    void pushGrowing(const T& value) {
        if (full()) {
            resize(slots_.size() * 2);
        }
        push(value);
    }

    // Call only when not empty.
    const T& front() const { return slots_[head_]; }
    void pop() {
        head_ = (head_ + 1) % slots_.size();
        --size_;
    }

    // Moves up to out.size() values from the front into `out`; returns how many.
    std::size_t popInto(std::span<T> out) {
        const std::size_t count = std::min(out.size(), size_);
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = front();
            pop();
        }
        return count;
    }

    void clear() {
        head_ = 0;
        size_ = 0;
    }

    // New storage of `capacity` values (at least one), keeping the oldest ones that fit.
    void resize(std::size_t capacity) {
        std::vector<T> slots(std::max<std::size_t>(capacity, 1));
        const std::size_t kept = std::min(size_, slots.size());
        for (std::size_t i = 0; i < kept; ++i) {
            slots[i] = slots_[(head_ + i) % slots_.size()];
        }
        slots_.swap(slots);
        head_ = 0;
        size_ = kept;
    }

private:
    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

}  // namespace sim::hw
