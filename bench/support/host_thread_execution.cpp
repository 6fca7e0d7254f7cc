/*
 * Runs each simulated thread's body on a host thread that waits on its own baton. A switch gives
 * the target's baton and then takes the caller's own, which is how control moves between them.
 * Ended host threads collect in ended_ and are joined at the next start, when the driver regains
 * control, or on destruction.
 */
#include "bench/support/host_thread_execution.h"

#include "sim/kernel/sim_thread.h"

namespace talvik::bench {

std::unique_ptr<sim::kernel::Execution> HostThreadExecution::make() {
    return std::make_unique<HostThreadExecution>();
}

HostThreadExecution::HostThreadExecution() {
    CPU_ZERO(&core_);
    const int cpu = sched_getcpu();
    // If the current core can't be read, pinnable_ stays false and no affinity is ever changed.
    if (cpu >= 0) {
        CPU_SET(cpu, &core_);
        pinnable_ = true;
    }
}

HostThreadExecution::~HostThreadExecution() { joinEnded(); }

HostThreadExecution::Host& HostThreadExecution::hostOf(sim::kernel::Participant& participant) {
    // A participant with no Host in its execution field is taken to be the driver.
    return participant.execution != nullptr ? *static_cast<Host*>(participant.execution)
                                            : driver_;
}

void HostThreadExecution::pin() const {
    if (pinnable_) {
        sched_setaffinity(0, sizeof core_, &core_);
    }
}

void HostThreadExecution::joinEnded() {
    for (const auto& host : ended_) {
        if (host->thread.joinable()) {
            host->thread.join();
        }
    }
    ended_.clear();
}

void HostThreadExecution::start(sim::kernel::SimThread& thread) {
    joinEnded();
    auto* host = new Host;
    thread.execution = host;
    ++started_;
    host->thread = std::thread([this, host, &thread] {
        pin();
        // Parks until the first switch to this thread, so start runs nothing of the body.
        host->baton.take();
        thread.run();
    });
}

void HostThreadExecution::switchTo(sim::kernel::Participant& from,
                                   sim::kernel::Participant& to) {
    Host& leaving = hostOf(from);
    Host& next = hostOf(to);
    if (&leaving != &driver_) {
        next.baton.give();
        leaving.baton.take();
        return;
    }
    // The driver runs the simulation on its core, and goes back to where it could run before.
    cpu_set_t previous;
    const bool moved = pinnable_ && sched_getaffinity(0, sizeof previous, &previous) == 0 &&
                       sched_setaffinity(0, sizeof core_, &core_) == 0;
    next.baton.give();
    leaving.baton.take();
    if (moved) {
        sched_setaffinity(0, sizeof previous, &previous);
    }
    joinEnded();
}

void HostThreadExecution::exit(sim::kernel::SimThread& from, sim::kernel::Participant& to) {
    auto* host = static_cast<Host*>(from.execution);
    from.execution = nullptr;
    // Ownership moves to ended_ before the baton is given, because the next holder may call
    // joinEnded at once.
    ended_.emplace_back(host);
    // The host thread returns from run after this and ends; it is joined by the driver.
    hostOf(to).baton.give();
}

void HostThreadExecution::discard(sim::kernel::SimThread& thread) {
    // Parked for good on its baton: left parked, its record with it.
    if (auto* host = static_cast<Host*>(thread.execution)) {
        host->thread.detach();
        thread.execution = nullptr;
    }
}

}  // namespace talvik::bench
