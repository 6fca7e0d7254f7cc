#pragma once
// A first-in first-out queue on a ring buffer that grows by doubling and never shrinks, so a
// queue that is filled and emptied over and over (the scheduler's ready threads) stops
// allocating once it has its size.
#include <cstddef>
#include <utility>
#include <vector>

namespace sim::kernel {

template <class T>
class RingQueue {
public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }

    void push_back(T value) {
        if (size_ == slots_.size()) {
            grow();
        }
        slots_[(head_ + size_) % slots_.size()] = std::move(value);
        ++size_;
    }

    T pop_front() {
        T value = std::move(slots_[head_]);
        head_ = (head_ + 1) % slots_.size();
        --size_;
        return value;
    }

    // The element `index` places from the front.
    T& operator[](std::size_t index) { return slots_[(head_ + index) % slots_.size()]; }

    // Removes the element `index` places from the front, keeping the order of the rest.
    T take(std::size_t index) {
        T value = std::move((*this)[index]);
        for (std::size_t i = index; i + 1 < size_; ++i) {
            (*this)[i] = std::move((*this)[i + 1]);
        }
        --size_;
        return value;
    }

private:
    void grow() {
        std::vector<T> larger(slots_.empty() ? 16 : slots_.size() * 2);
        for (std::size_t i = 0; i < size_; ++i) {
            larger[i] = std::move((*this)[i]);
        }
        slots_ = std::move(larger);
        head_ = 0;
    }

    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

}  // namespace sim::kernel
