#pragma once
// Keeps the host threads of one simulation on one core.
//
// Only one simulated thread runs at a time, so a simulation never uses more than one core; on
// one core every hand-over of the baton is a plain switch between two threads, many times
// cheaper than waking a thread parked on another core. The core is the one the simulation was
// created on, so simulations side by side (tests run in parallel) spread over the machine as the
// host placed them.
#include <sched.h>

namespace sim::kernel {

class HostCore {
public:
    // Chooses the core the calling thread runs on now.
    HostCore();

    // Moves the calling host thread onto the core.
    void join() const;

    // Moves the calling thread onto the core for a scope and back to where it could run before.
    class Visit {
    public:
        explicit Visit(const HostCore& core);
        ~Visit();
        Visit(const Visit&) = delete;
        Visit& operator=(const Visit&) = delete;

    private:
        cpu_set_t previous_;
        bool moved_ = false;
    };

private:
    cpu_set_t core_;
    bool valid_ = false;
};

}  // namespace sim::kernel
