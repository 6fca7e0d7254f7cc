#pragma once
// The right to run, passed from one host thread to the next.
//
// A hand-over is the kernel's hottest path: every blocking call passes the baton. The giver
// stores the baton and wakes the taker only if it has parked; the taker parks on the futex
// behind the atomic. The scheduler keeps all the host threads of one simulation on one core
// (see HostCore), where a hand-over is a direct switch between two threads of that core and
// costs far less than waking a thread parked on another core.
//
// One word holds both the baton and whether the taker is parked, so the giver's single
// exchange is its last touch of the object: a taker that runs, ends and is freed as soon as
// the baton is visible must not leave the giver reading freed memory. The wake that may
// follow names only the word's address.
#include <atomic>
#include <cstdint>

namespace sim::kernel {

class Baton {
public:
    void give() {
        if (state_.exchange(kGiven, std::memory_order_seq_cst) == kParked) {
            state_.notify_one();
        }
    }

    void take() {
        // Announces the wait and takes a baton already given in one step.
        while (state_.exchange(kParked, std::memory_order_seq_cst) != kGiven) {
            state_.wait(kParked, std::memory_order_acquire);
        }
        // Back to empty unless (never in the scheduler's use) a next give came meanwhile.
        std::uint32_t parked = kParked;
        state_.compare_exchange_strong(parked, kEmpty, std::memory_order_relaxed);
    }

private:
    static constexpr std::uint32_t kEmpty = 0;
    static constexpr std::uint32_t kGiven = 1;
    static constexpr std::uint32_t kParked = 2;

    std::atomic<std::uint32_t> state_{kEmpty};
};

}  // namespace sim::kernel
