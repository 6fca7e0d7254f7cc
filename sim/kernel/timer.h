#pragma once
// A deadline in virtual time, kept by the scheduler. When time reaches it, the scheduler calls
// `fire()` from inside the simulation (on the stack of whichever thread was handing over), so a
// timer may wake threads, set events or start other timers.
// Thread time-outs, sleeps and devices (bytes arriving on a line, an engine's reply) are timers.
//
// A timer is armed at most once at a time; arming it again moves it. It must stay alive while
// armed (disarm it before destroying it).
#include <cstdint>
#include <functional>
#include <utility>

#include "sim/kernel/virtual_time.h"

namespace sim::kernel {

class Scheduler;

class Timer {
public:
    Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    virtual ~Timer() = default;

    bool armed() const { return armed_; }
    Micros deadline() const { return deadline_; }

protected:
    virtual void fire() = 0;

private:
    friend class Scheduler;
    bool armed_ = false;
    Micros deadline_ = 0;
    std::uint64_t generation_ = 0;  // entries in the scheduler's heap from older arms are stale
};

// A timer that runs a function; for devices and tests.
class CallbackTimer final : public Timer {
public:
    explicit CallbackTimer(std::function<void()> callback) : callback_(std::move(callback)) {}

protected:
    void fire() override { callback_(); }

private:
    std::function<void()> callback_;
};

}  // namespace sim::kernel
