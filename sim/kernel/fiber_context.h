#pragma once
// The bare switch between two stacks of one host thread, for the fibers (fiber_execution.h).
//
// On x86-64 it is a small hand-written switch: it keeps the callee-saved registers and the
// floating-point control words on the stack it leaves and takes them from the one it goes to,
// about twenty instructions and no system call. Elsewhere it is ucontext's swapcontext, which
// also saves and restores the signal mask with a system call at every switch (the benchmark
// suite measures the two side by side: "bare fiber switch").
#include <cstddef>

#if !defined(__x86_64__)
#include <ucontext.h>
#endif

namespace sim::kernel {

class FiberContext {
public:
    // Readies the context to call entry(argument) on the stack [low, low + bytes) at the first
    // switch to it. `entry` must never return: a fiber ends by switching away for good.
    void prepare(void* low, std::size_t bytes, void (*entry)(void*), void* argument);
    // Saves the caller's state in `from` and continues `to` where it left off (or at its start);
    // returns when something switches back to `from`.
    static void swap(FiberContext& from, FiberContext& to);

private:
#if defined(__x86_64__)
    void* stackPointer_ = nullptr;
#else
    ucontext_t context_{};
    void (*entry_)(void*) = nullptr;
    void* argument_ = nullptr;
    static void trampoline(unsigned high, unsigned low);
#endif
};

}  // namespace sim::kernel
