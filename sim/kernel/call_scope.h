#pragma once
// Marks the calling simulated thread (or the driver) as inside a platform call for as long as the
// scope lives, so the simulation's own work (inside a call) can be told from a program's (outside
// every call). The benchmarks count heap allocations of program code this way. The mark is the
// simulated thread's own (SimThread); the driver's belongs to its host thread.
//
// Scheduler::enterCall returns one at the entry of every platform call; the call keeps it until
// it returns. A callback into program code from inside a call (a window or dialog procedure)
// runs under a ProgramScope, which marks the thread as outside again for its length. Scopes
// nest: each puts back what it found.
namespace sim::kernel {

class SimThread;
class Scheduler;

class [[nodiscard]] CallScope {
public:
    ~CallScope() { restore(wasInside_); }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

    // The simulated thread calling (the driver's stand-in when the driver calls).
    SimThread& thread() const { return thread_; }

    // True while the calling simulated thread (or driver) is inside a platform call.
    static bool inside();
    // True while a simulated thread's program code runs: a simulated thread outside every
    // platform call.
    static bool inProgramCode();

private:
    friend class Scheduler;
    friend class SimThread;
    friend class ProgramScope;

    CallScope(SimThread& thread, bool wasInside) : thread_(thread), wasInside_(wasInside) {}
    // Sets the calling simulated thread's (or driver's) mark and returns the one it had.
    static bool mark(bool inside);
    static void restore(bool inside) { mark(inside); }

    SimThread& thread_;
    bool wasInside_;
};

}  // namespace sim::kernel
