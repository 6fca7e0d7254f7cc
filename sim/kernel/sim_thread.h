#pragma once
// One simulated thread. It is a real host thread, but it runs only while it holds the baton the
// scheduler passes around, so exactly one simulated thread (or the driver) runs at a time.
//
// The thread is also the waitable kernel object its handles name: it is signalled when it ends.
#include <array>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/kernel.h"
#include "sim/kernel/baton.h"
#include "sim/kernel/kernel_object.h"
#include "sim/kernel/timer.h"

namespace sim::kernel {

class KernelProcess;
class Scheduler;
struct CriticalSectionState;

// Something that can hold the baton: a simulated thread or the driver.
class Participant {
public:
    Baton baton;
};

// Thrown inside a killed thread's blocking call to unwind it back to its start; never seen by
// the caller of the platform layer, since the thread does not come back.
struct ThreadKilled {};

enum class ThreadState { Created, Runnable, Running, Blocked, Exited };

class SimThread final : public KernelObject, public Participant {
public:
    SimThread(Scheduler& scheduler, KernelProcess* process, std::uint32_t id, std::string name,
              platform::ThreadStart start, void* argument);
    ~SimThread() override;

    const char* kind() const override { return "thread"; }
    bool waitable() const override { return true; }
    bool signalled() const override { return state_ == ThreadState::Exited; }

    std::uint32_t id() const { return id_; }
    const std::string& name() const { return name_; }
    KernelProcess* process() const { return process_; }
    ThreadState state() const { return state_; }
    int priority() const { return priority_; }
    void setPriority(int priority) { priority_ = priority; }
    std::uint32_t exitCode() const { return exitCode_; }
    bool killed() const { return killed_; }

    std::uint32_t lastError = 0;

    // What the thread is blocked in, for deadlock reports ("waitForSingleObject(...)").
    const char* blockedCall() const { return blockedCall_; }
    void describeBlock(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    friend class Scheduler;
    friend class WaitEngine;
    friend class CriticalSectionTable;

    class WaitTimer final : public Timer {
    public:
        explicit WaitTimer(SimThread& thread) : thread_(thread) {}

    protected:
        void fire() override;

    private:
        SimThread& thread_;
    };

    void run();

    Scheduler& scheduler_;
    KernelProcess* process_;
    std::uint32_t id_;
    std::string name_;
    platform::ThreadStart start_;
    void* argument_;
    int priority_ = platform::kThreadPriorityNormal;
    ThreadState state_ = ThreadState::Created;
    std::uint32_t exitCode_ = platform::kStillActive;
    bool killed_ = false;
    std::thread host_;

    // The wait in progress (waits, sleeps, critical sections).
    std::array<KernelObject*, platform::kMaximumWaitObjects> waitObjects_{};
    std::uint32_t waitCount_ = 0;
    bool waitAll_ = false;
    bool waitingOnObjects_ = false;
    std::uint32_t waitResult_ = 0;
    CriticalSectionState* waitingSection_ = nullptr;
    WaitTimer waitTimer_{*this};
    char blockedCall_[160] = {};
};

}  // namespace sim::kernel
