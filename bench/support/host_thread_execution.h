#pragma once
// The kernel's way before the fibers (commit bbabb9a), kept for the benchmarks' side-by-side
// figures only: every simulated thread is a host thread of its own, and a baton passes between
// them so that one runs at a time. As that kernel did, every host thread of a simulation is
// pinned to the core the simulation was made on, and the driver moves onto it while it runs the
// simulation. The scheduler above it is today's, so the figures compare the two ways of running
// the threads' bodies and nothing else.
#include <sched.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "sim/kernel/execution.h"

namespace talvik::bench {

// The right to run, passed from one host thread to the next: the giver stores the baton and
// wakes the taker if it has parked on the futex behind the atomic. One word holds both, so the
// give is the giver's last touch of it.
class Baton {
public:
    void give() {
        if (state_.exchange(kGiven, std::memory_order_seq_cst) == kParked) {
            state_.notify_one();
        }
    }
    void take() {
        while (state_.exchange(kParked, std::memory_order_seq_cst) != kGiven) {
            state_.wait(kParked, std::memory_order_acquire);
        }
        std::uint32_t parked = kParked;
        state_.compare_exchange_strong(parked, kEmpty, std::memory_order_relaxed);
    }

private:
    static constexpr std::uint32_t kEmpty = 0;
    static constexpr std::uint32_t kGiven = 1;
    static constexpr std::uint32_t kParked = 2;
    std::atomic<std::uint32_t> state_{kEmpty};
};

class HostThreadExecution final : public sim::kernel::Execution {
public:
    // For SchedulerOptions::execution.
    static std::unique_ptr<sim::kernel::Execution> make();

    HostThreadExecution();
    ~HostThreadExecution() override;

    void start(sim::kernel::SimThread& thread) override;
    void switchTo(sim::kernel::Participant& from, sim::kernel::Participant& to) override;
    void exit(sim::kernel::SimThread& from, sim::kernel::Participant& to) override;
    void discard(sim::kernel::SimThread& thread) override;

    // Host threads started so far.
    std::size_t hostThreadsStarted() const { return started_; }

private:
    struct Host {
        Baton baton;
        std::thread thread;
    };

    Host& hostOf(sim::kernel::Participant& participant);
    void pin() const;
    void joinEnded();

    cpu_set_t core_;
    bool pinnable_ = false;
    Host driver_;
    std::vector<std::unique_ptr<Host>> ended_;
    std::size_t started_ = 0;
};

}  // namespace talvik::bench
