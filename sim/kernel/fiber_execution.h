#pragma once
// The kernel's execution: every simulated thread a fiber on the simulation's one host thread.
//
// Each fiber has a stack of its own, mapped once with a guard page below it and kept in a pool
// when its thread ends, so the next thread takes it again: starting a thread maps nothing once
// the simulation has had that many threads at once. A simulation that ends leaves its stacks to
// the next simulation of the process (a few hundred at most are kept). A switch saves what belongs to the thread
// that leaves and gives the one that comes back its own:
//   - its registers and stack pointer (FiberContext);
//   - the C++ runtime's exception state of the host thread (the exceptions being handled, the
//     count std::uncaught_exceptions reports), so a fiber that blocks inside a catch block or
//     while unwinding does not lend its exceptions to the next one;
//   - under the address sanitizer, the stack it runs on and its fake stack, told at every switch
//     and at a fiber's end (__sanitizer_start_switch_fiber, __sanitizer_finish_switch_fiber).
// What else a simulated thread keeps is in its SimThread, reached through Scheduler::current.
//
// A fiber ends only by switching away for good at the end of SimThread::run, its stack unwound.
// A fiber discarded without ending (see Execution::discard) gets its stack back into the pool
// with nothing on it run or destroyed.
#include <cstddef>
#include <memory>
#include <vector>

#include "sim/kernel/execution.h"

namespace sim::kernel {

class FiberExecution final : public Execution {
public:
    // The room a fiber's stack gives (1 MiB, 4 MiB in sanitized builds, whose frames are several
    // times larger); only the pages a thread touches take memory.
    static const std::size_t kStackBytes;

    FiberExecution();
    // Leaves every stack to the process's next simulations. Every thread must have ended or
    // been discarded.
    ~FiberExecution() override;

    void start(SimThread& thread) override;
    void switchTo(Participant& from, Participant& to) override;
    void exit(SimThread& from, Participant& to) override;
    void discard(SimThread& thread) override;

    // Stacks this execution has taken so far, and how many of them wait in its pool.
    std::size_t stacksMapped() const { return fibers_.size(); }
    std::size_t stacksFree() const { return free_.size(); }
    // The deepest any of its stacks has been used, in bytes: the untouched part of a stack still
    // reads as zeroes (a stack left by an earlier simulation shows what that one used too).
    std::size_t deepestStackUse() const;

private:
    struct Fiber;

    Fiber& fiberOf(Participant& participant);
    Fiber& acquire();
    static void entry(void* fiber);
    // The first thing a fiber does when it runs again: tells the sanitizer it has arrived.
    void arrived(Fiber& self);

    std::unique_ptr<Fiber> driver_;
    std::vector<std::unique_ptr<Fiber>> fibers_;
    std::vector<Fiber*> free_;
    Fiber* leaving_ = nullptr;  // the fiber that switched last, for the one that arrives
};

}  // namespace sim::kernel
