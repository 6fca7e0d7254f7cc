#pragma once
// The deterministic scheduler and the virtual clock of one simulation.
//
// A simulation runs on one host thread, the one that made it: its driver (a test body, the
// scenario runner, the interactive simulator's loop) calls runFor/runUntil/runUntilIdle there,
// and every simulated thread runs on that same host thread as a fiber (FiberExecution). Exactly
// one of them runs at a time, the driver or a simulated thread. A simulated thread gives way only
// inside a blocking platform call; the scheduler then switches to the next runnable thread (by
// priority, first come first served; a seeded random choice in chaos mode). Virtual time moves
// only when no thread can run: it jumps straight to the earliest armed timer. The same inputs and
// seed therefore give the same run, to the microsecond.
//
// Everything in the simulation is touched only from its host thread, so none of it needs a lock,
// and simulations on different host threads run side by side. The only door from other host
// threads is `post`, which queues work for the driver's loop to take between runs; a run called
// from another host thread is refused (the process stops with a message).
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel.h"
#include "sim/kernel/call_scope.h"
#include "sim/kernel/execution.h"
#include "sim/kernel/ring_queue.h"
#include "sim/kernel/sim_thread.h"
#include "sim/kernel/timer.h"
#include "sim/kernel/virtual_time.h"

namespace sim::kernel {

class KernelProcess;

struct SchedulerOptions {
    // Chaos mode: the next thread is drawn at random from the runnable ones, and a thread may
    // be preempted at any platform call, all from this seed.
    bool chaos = false;
    std::uint64_t seed = 1;
    // In chaos mode, the chance in a thousand that a platform call gives way.
    std::uint32_t preemptPerMille = 100;
    // Keep a trace of every platform call (time, thread, call, argument).
    bool trace = false;
    // How the simulated threads' bodies run; null for the kernel's fibers. Only the benchmarks
    // choose another (host threads, to compare).
    ExecutionFactory execution = nullptr;
};

enum class RunStatus {
    Satisfied,     // the predicate held, or the simulation went idle (runUntilIdle)
    LimitReached,  // virtual time reached the run's limit
    Deadlock,      // runUntil: nothing runnable, no timer armed, and the predicate still false
};

struct RunResult {
    RunStatus status = RunStatus::Satisfied;
    std::string report;  // for a deadlock: every live thread and the call it is blocked in
};

struct TraceRecord {
    Micros time;
    std::uint32_t thread;
    const char* call;
    std::uint64_t argument;
    friend bool operator==(const TraceRecord&, const TraceRecord&) = default;
};

class Scheduler {
public:
    // The calling host thread becomes the simulation's own.
    explicit Scheduler(SchedulerOptions options = {});
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    // Ends every thread still alive: their blocking calls unwind by ThreadKilled, destroying what
    // is on their stacks. A thread that still cannot end then (one made while the others ended,
    // blocked again) is discarded: its stack goes back unrun, the objects on it not destroyed.
    ~Scheduler();

    Micros now() const { return now_; }
    const SchedulerOptions& options() const { return options_; }

    // --- Driver side: call only on the simulation's host thread, outside its simulated threads.
    RunResult runFor(Micros duration);
    RunResult runUntil(const std::function<bool()>& predicate, Micros limit);
    RunResult runUntilIdle(Micros limit);
    // Runs paced by the wall clock (virtual time never ahead of it) until `stop` returns true,
    // taking posted work between slices. `pace` above 1 lets virtual time run that many times
    // faster than the wall clock (tests of the interactive simulator).
    void runPaced(const std::function<bool()>& stop, double pace = 1.0);
    // Queues work for the driver's loop; safe from any host thread.
    void post(std::function<void()> work);
    // Runs the posted work now (the driver's loop does this between runs).
    void takePosted();
    // Ends every live thread; used at teardown, and for killed processes.
    void killAll();

    // --- Thread side: called by the simulated thread that runs (or the driver). ---
    // The simulated thread calling, or null on the driver (or a host thread that drives none).
    static SimThread* current();
    // Stands for the driver in platform calls made from it (setting up a test or a scenario):
    // such calls work, but the driver never blocks, so its waits only test and never wait.
    SimThread& driverThread() { return *driverThread_; }
    bool isDriver(const SimThread& thread) const { return &thread == driverThread_.get(); }
    std::shared_ptr<SimThread> createThread(KernelProcess* process, std::string name,
                                            platform::ThreadStart start, void* argument);
    // Runs the others until `self`, already recorded as blocked, is made runnable again.
    void block(SimThread& self);
    // Lets every other runnable thread run first (sleep(0)).
    void yield(SimThread& self);
    // Called on entry to every platform call: checks for a kill and, in chaos mode, may give way.
    void preemptionPoint(SimThread& self);
    // The entry of every platform call: marks the thread as inside the call, traces it, passes
    // the preemption point and returns the scope that ends the mark when the call returns. The
    // scope names the calling thread (the driver's stand-in when the driver calls).
    CallScope enterCall(const char* call, std::uint64_t argument);
    void makeRunnable(SimThread& thread);
    void kill(SimThread& thread);

    void arm(Timer& timer, Micros deadline);
    void disarm(Timer& timer);

    // --- Observations. ---
    void traceCall(const char* call, std::uint64_t argument);
    const std::vector<TraceRecord>& trace() const { return trace_; }
    // Misuse that the platform would not report (leaving a section one does not own, ...).
    void reportMisuse(const std::string& text);
    const std::vector<std::string>& misuse() const { return misuse_; }
    // Threads that ended by an exception escaping their procedure.
    const std::vector<std::string>& crashes() const { return crashes_; }
    std::string describeThreads() const;
    std::size_t liveThreadCount() const;
    std::uint64_t handOvers() const { return handOvers_; }
    // The execution the threads run on (FiberExecution unless the options chose another).
    Execution& execution() { return *execution_; }

private:
    friend class SimThread;

    enum class Mode { For, Until, UntilIdle, Kill };

    struct TimerEntry {
        Micros deadline;
        std::uint64_t sequence;
        Timer* timer;
        std::uint64_t generation;
    };
    struct LaterFirst {
        bool operator()(const TimerEntry& a, const TimerEntry& b) const {
            return a.deadline != b.deadline ? a.deadline > b.deadline : a.sequence > b.sequence;
        }
    };

    RunResult run(Mode mode, Micros limit, const std::function<bool()>* predicate);
    // Switches from `self` to whoever runs next; returns when `self` runs again.
    void handOver(Participant& self);
    Participant& chooseNext();
    SimThread* popRunnable();
    bool fireDueTimers();
    Micros earliestDeadline();
    void threadStarted(SimThread& thread);
    void threadEnded(SimThread& thread);
    void checkHostThread(const char* what) const;

    SchedulerOptions options_;
    std::thread::id hostThread_;
    std::unique_ptr<Execution> execution_;
    std::mt19937_64 random_;
    Micros now_ = 0;
    std::uint32_t nextThreadId_ = 1;

    Participant driver_{nullptr};
    std::unique_ptr<SimThread> driverThread_;
    SimThread* running_ = nullptr;
    std::array<RingQueue<SimThread*>, 8> runnable_;
    std::size_t runnableCount_ = 0;
    std::vector<TimerEntry> timers_;  // a heap, earliest on top
    std::uint64_t timerSequence_ = 0;

    Mode mode_ = Mode::For;
    Micros limit_ = 0;
    const std::function<bool()>* predicate_ = nullptr;
    RunStatus outcome_ = RunStatus::Satisfied;

    std::vector<std::shared_ptr<SimThread>> threads_;
    // Ended threads, kept until their fibers have switched away for good.
    std::vector<std::shared_ptr<SimThread>> ended_;

    std::vector<TraceRecord> trace_;
    std::vector<std::string> misuse_;
    std::vector<std::string> crashes_;
    std::uint64_t handOvers_ = 0;

    std::mutex postedMutex_;
    std::condition_variable postedReady_;
    std::deque<std::function<void()>> posted_;
};

}  // namespace sim::kernel
