#pragma once
// How the bodies of a simulation's threads run: the one small interface the scheduler switches
// through.
//
// The kernel's own execution runs every simulated thread as a fiber on the simulation's one
// host thread, the thread that drives it (FiberExecution, fiber_execution.h). The benchmark
// suite puts a host thread behind each simulated thread instead, handing a baton between them as
// the kernel did before the fibers (bench/support/host_thread_execution.h), to measure the two
// side by side. Nothing else chooses an execution.
#include <memory>

namespace sim::kernel {

class SimThread;

// What the scheduler switches between: a simulated thread, or the driver (the host thread's own
// stack, where runFor and its kind are called).
class Participant {
public:
    explicit Participant(SimThread* thread) : thread_(thread) {}
    Participant(const Participant&) = delete;
    Participant& operator=(const Participant&) = delete;

    // The simulated thread, or null for the driver.
    SimThread* thread() const { return thread_; }

    // The execution's own record of this participant (its fiber, or its host thread).
    void* execution = nullptr;

private:
    SimThread* thread_;
};

class Execution {
public:
    Execution() = default;
    Execution(const Execution&) = delete;
    Execution& operator=(const Execution&) = delete;
    virtual ~Execution() = default;

    // Readies `thread`: the first switch to it runs SimThread::run on its own stack.
    virtual void start(SimThread& thread) = 0;
    // Suspends the caller, `from`, and resumes `to`; returns when something switches back to
    // `from`.
    virtual void switchTo(Participant& from, Participant& to) = 0;
    // `from` has run to its end (the last thing SimThread::run does): gives back what it holds
    // and resumes `to`. A fiber never comes back from this; a host thread returns and ends.
    virtual void exit(SimThread& from, Participant& to) = 0;
    // `thread` started but will never run again (the simulation is going while it could not
    // end): gives back what it holds without running it. The objects on its stack are not
    // destroyed.
    virtual void discard(SimThread& thread) = 0;
};

// Makes the execution of a new scheduler; see SchedulerOptions.
using ExecutionFactory = std::unique_ptr<Execution> (*)();

}  // namespace sim::kernel
