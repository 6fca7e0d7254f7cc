#pragma once
// The right to run, passed from one host thread to the next.
//
// A hand-over is the kernel's hottest path: every blocking call passes the baton. The giver
// stores the baton and wakes the taker only if it has parked; the taker parks on the futex
// behind the atomic. The scheduler keeps all the host threads of one simulation on one core
// (see HostCore), where a hand-over is a direct switch between two threads of that core and
// costs far less than waking a thread parked on another core.
#include <atomic>
#include <cstdint>

namespace sim::kernel {

class Baton {
public:
    void give() {
        state_.store(1, std::memory_order_seq_cst);
        if (parked_.load(std::memory_order_seq_cst)) {
            state_.notify_one();
        }
    }

    void take() {
        parked_.store(true, std::memory_order_seq_cst);
        while (state_.exchange(0, std::memory_order_seq_cst) == 0) {
            state_.wait(0, std::memory_order_acquire);
        }
        parked_.store(false, std::memory_order_relaxed);
    }

private:
    std::atomic<std::uint32_t> state_{0};
    std::atomic<bool> parked_{false};
};

}  // namespace sim::kernel
