/*
 * Runs simulated threads one at a time and moves virtual time between them. A driver call enters
 * run, which hands over to whatever chooseNext picks; a thread that blocks, yields or ends picks
 * its successor the same way, so the driver gets control back only when no thread is ready and the
 * mode, the predicate or the limit ends the run. When nobody is ready the clock jumps to the
 * earliest timer, whose firing may ready a thread. Posted work comes in through a queue with its
 * own mutex.
 */
#include "sim/kernel/scheduler.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "sim/kernel/critical_section_table.h"
#include "sim/kernel/fiber_execution.h"
#include "sim/kernel/kernel_process.h"
#include "sim/kernel/wait_engine.h"

namespace sim::kernel {

namespace {

// The simulated thread running on this host thread; null while the driver runs. The only state
// of the kernel kept per host thread: a switch sets it for the thread that comes back.
thread_local SimThread* tCurrent = nullptr;

// Rounds of ending threads at teardown before the ones left are discarded: threads that end
// make no new ones, so two rounds end everything but a thread made while others ended that then
// blocked again.
constexpr int kTeardownRounds = 8;

// Out of range priorities are clamped: -3 goes to queue 0 and 12 to queue 7.
std::size_t priorityQueueIndex(int priority) {
    return static_cast<std::size_t>(std::clamp(priority, 0, 7));
}

}  // namespace

Scheduler::Scheduler(SchedulerOptions options)
    : options_(options),
      hostThread_(std::this_thread::get_id()),
      execution_(options.execution != nullptr ? options.execution()
                                              : std::make_unique<FiberExecution>()),
      random_(options.seed),
      driverThread_(std::make_unique<SimThread>(*this, nullptr, 0, "driver", nullptr, nullptr)) {
    timers_.reserve(64);
    driverThread_->state_ = ThreadState::Running;
}

Scheduler::~Scheduler() {
    checkHostThread("destroyed");
    for (int round = 0; round < kTeardownRounds && !threads_.empty(); ++round) {
        // Threads killed already and blocked again are woken once more to go on unwinding.
        for (const auto& thread : threads_) {
            // kill returns early for a thread already marked, so killAll alone would leave this
            // one blocked. It can block again because block does not throw while an exception is
            // already unwinding the stack.
            if (thread->killed_ && thread->state_ == ThreadState::Blocked) {
                WaitEngine::abandon(*thread);
                CriticalSectionTable::abandon(*thread);
                disarm(thread->waitTimer_);
                makeRunnable(*thread);
            }
        }
        killAll();
    }
    ended_.clear();
    // Timers are disarmed first because timers_ holds plain pointers to them, which must not
    // outlast the threads.
    for (const auto& thread : threads_) {
        disarm(thread->waitTimer_);
        execution_->discard(*thread);
        thread->state_ = ThreadState::Exited;
    }
    threads_.clear();
}

SimThread* Scheduler::current() { return tCurrent; }

void Scheduler::checkHostThread(const char* what) const {
    if (std::this_thread::get_id() != hostThread_) {
        std::fprintf(stderr,
                     "sim::kernel: a simulation was %s from a host thread other than the one "
                     "that made it; its threads run only on that one\n",
                     what);
        std::abort();
    }
}

// --- Driver side ---

RunResult Scheduler::runFor(Micros duration) { return run(Mode::For, now_ + duration, nullptr); }

RunResult Scheduler::runUntil(const std::function<bool()>& predicate, Micros limit) {
    return run(Mode::Until, now_ + limit, &predicate);
}

RunResult Scheduler::runUntilIdle(Micros limit) { return run(Mode::UntilIdle, now_ + limit, nullptr); }

RunResult Scheduler::run(Mode mode, Micros limit, const std::function<bool()>* predicate) {
    checkHostThread("run");
    if (current() != nullptr) {
        std::fprintf(stderr, "sim::kernel: a simulated thread ran a simulation; only its driver "
                             "may\n");
        std::abort();
    }
    mode_ = mode;
    limit_ = limit;
    predicate_ = predicate;
    outcome_ = RunStatus::Satisfied;
    // A predicate that already holds ends the run before any thread moves. Later it is tested only
    // when no thread is ready.
    if (mode == Mode::Until && (*predicate)()) {
        return {};
    }
    handOver(driver_);
    predicate_ = nullptr;
    // The driver is running again, so every ended thread has left its stack and its object can go.
    ended_.clear();
    RunResult result{outcome_, {}};
    if (outcome_ == RunStatus::Deadlock) {
        result.report = describeThreads();
    }
    return result;
}

// All threads are marked before any runs, because a thread that ends removes itself from threads_
// and would upset the loop. Kill mode returns before looking at timers, so the clock stands still.
void Scheduler::killAll() {
    for (const auto& thread : threads_) {
        kill(*thread);
    }
    run(Mode::Kill, now_, nullptr);
}

void Scheduler::runPaced(const std::function<bool()>& stop, double pace) {
    using Clock = std::chrono::steady_clock;
    const auto wallStart = Clock::now();
    const Micros virtualStart = now_;
    constexpr Micros kLongestNap = millis(20);
    // Virtual time up to the wall clock's, and what is runnable run.
    auto catchUp = [&] {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - wallStart);
        // At pace 2, 5,000 microseconds on the wall put the target 10,000 past virtualStart.
        const Micros wallNow =
            virtualStart + static_cast<Micros>(static_cast<double>(elapsed.count()) * pace);
        // A run of 0 still lets ready threads run and due timers fire.
        runFor(wallNow > now_ ? wallNow - now_ : 0);
    };
    while (!stop()) {
        // Posted work happens at the wall clock's time, not at the last slice's: what it sets
        // off then comes at its own pace, not in one burst of the time the loop napped.
        catchUp();
        takePosted();
        catchUp();
        const Micros next = earliestDeadline();
        // The cap makes the loop test stop again even when no timer is near. The nap is in virtual
        // time: 20 ms at pace 4 is a wait of 5 ms on the wall.
        const Micros nap = next == kNever ? kLongestNap : std::min(next - now_, kLongestNap);
        std::unique_lock lock(postedMutex_);
        const auto wallNap = static_cast<std::int64_t>(static_cast<double>(nap) / pace);
        // The condition is checked under the mutex before sleeping, so work posted just before the
        // wait is not missed.
        postedReady_.wait_for(lock, std::chrono::microseconds(wallNap),
                              [this] { return !posted_.empty(); });
    }
}

void Scheduler::post(std::function<void()> work) {
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(work));
    }
    postedReady_.notify_one();
}

void Scheduler::takePosted() {
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        // The items run after the lock is released, so one may call post itself; what it posts
        // waits for the next takePosted.
        work.swap(posted_);
    }
    for (auto& item : work) {
        item();
    }
}

// --- Hand-overs ---

void Scheduler::handOver(Participant& self) {
    Participant& next = chooseNext();
    // The caller can be its own successor, as when a yielding thread is the only one ready or a
    // timer wakes the thread that just blocked. That is no switch and is not counted.
    if (&next == &self) {
        return;
    }
    ++handOvers_;
    execution_->switchTo(self, next);
    // switchTo comes back only when self runs again, and by then tCurrent may name another thread.
    tCurrent = self.thread();
}

// Loops because a fired timer need not make any thread ready. This runs on the stack of whoever
// gives way, so the predicate and the timers do too.
Participant& Scheduler::chooseNext() {
    for (;;) {
        if (SimThread* thread = popRunnable()) {
            running_ = thread;
            thread->state_ = ThreadState::Running;
            return *thread;
        }
        running_ = nullptr;
        if (mode_ == Mode::Kill) {
            outcome_ = RunStatus::Satisfied;
            return driver_;
        }
        if (mode_ == Mode::Until && (*predicate_)()) {
            outcome_ = RunStatus::Satisfied;
            return driver_;
        }
        const Micros next = earliestDeadline();
        if (next == kNever) {
            switch (mode_) {
                case Mode::UntilIdle:
                    outcome_ = RunStatus::Satisfied;
                    break;
                case Mode::Until:
                    outcome_ = RunStatus::Deadlock;
                    break;
                default:
                    // Only a timed run uses up its time here: runFor(5,000) at 2,000 with no timer
                    // ends at 7,000. The other modes leave the clock where the last event put it.
                    now_ = std::max(now_, limit_);
                    outcome_ = RunStatus::LimitReached;
                    break;
            }
            return driver_;
        }
        // A timer exactly at the limit still fires. With a limit of 7,000, one at 7,001 stays
        // armed and the clock stops at 7,000.
        if (next > limit_) {
            now_ = std::max(now_, limit_);
            outcome_ = RunStatus::LimitReached;
            return driver_;
        }
        // A deadline already past fires at once without turning the clock back.
        now_ = std::max(now_, next);
        fireDueTimers();
    }
}

SimThread* Scheduler::popRunnable() {
    if (runnableCount_ == 0) {
        return nullptr;
    }
    --runnableCount_;
    if (options_.chaos) {
        // The count was lowered above, hence the + 1. The pick counts through the queues as if
        // they were one: with sizes 2, 0 and 3, pick 3 is the second thread of the third queue.
        // Priority plays no part.
        auto pick = static_cast<std::size_t>(random_() % (runnableCount_ + 1));
        for (auto& queue : runnable_) {
            if (pick < queue.size()) {
                return queue.take(pick);
            }
            pick -= queue.size();
        }
    }
    for (auto& queue : runnable_) {
        if (!queue.empty()) {
            return queue.pop_front();
        }
    }
    return nullptr;
}

// --- Thread side ---

std::shared_ptr<SimThread> Scheduler::createThread(KernelProcess* process, std::string name,
                                                   platform::ThreadStart start, void* argument) {
    // Ended threads have switched away for good, and their objects may go; all but the one
    // calling, when a timer fired while it was ending makes a thread.
    std::erase_if(ended_, [](const std::shared_ptr<SimThread>& ended) {
        return ended.get() != current();
    });
    auto thread = std::make_shared<SimThread>(*this, process, nextThreadId_++, std::move(name),
                                              start, argument);
    execution_->start(*thread);
    // This is the owning pointer; the ready queues and running_ hold plain ones, so the thread
    // must stay listed until threadEnded.
    threads_.push_back(thread);
    if (process != nullptr) {
        process->threadCreated(*thread);
    }
    makeRunnable(*thread);
    return thread;
}

// The caller records what it waits for before this call, since other threads run from here on. The
// driver is refused because it must stay free to take control back.
void Scheduler::block(SimThread& self) {
    if (isDriver(self)) {
        reportMisuse("the driver made a blocking call: " + self.blockedCall());
        self.blockNote_.clear();
        self.waitResult_ = platform::kWaitFailed;
        return;
    }
    self.state_ = ThreadState::Blocked;
    handOver(self);
    self.blockNote_.clear();
    // A thread killed while it waited unwinds from here. If it is unwinding already, a second
    // exception leaving a destructor would terminate the process, so the wait just returns.
    if (self.killed_ && std::uncaught_exceptions() == 0) {
        throw ThreadKilled{};
    }
}

void Scheduler::yield(SimThread& self) {
    if (isDriver(self)) {
        return;
    }
    // The thread joins the back of its own priority's queue. Outside chaos mode a thread with a
    // higher priority number therefore does not run before it.
    makeRunnable(self);
    handOver(self);
    if (self.killed_ && std::uncaught_exceptions() == 0) {
        throw ThreadKilled{};
    }
}

void Scheduler::preemptionPoint(SimThread& self) {
    if (self.killed_ && std::uncaught_exceptions() == 0) {
        throw ThreadKilled{};
    }
    // The random number is drawn only in chaos mode and not for the driver, so the driver's calls
    // do not shift the sequence. A setting of 100 gives way about once in ten calls.
    if (options_.chaos && !isDriver(self) && random_() % 1000 < options_.preemptPerMille) {
        yield(self);
    }
}

CallScope Scheduler::enterCall(const char* call, std::uint64_t argument) {
    SimThread* self = current();
    if (self == nullptr) {
        self = driverThread_.get();
    }
    const bool wasInside = CallScope::mark(true);
    try {
        // Traced before the preemption point, so the record carries the time of entry even if
        // other threads run first.
        traceCall(call, argument);
        preemptionPoint(*self);
    } catch (...) {
        CallScope::restore(wasInside);  // a killed thread unwinds from here
        throw;
    }
    return CallScope(*self, wasInside);
}

// Does not check for a thread already queued: callers must pass one that is in no ready queue, or
// it would be queued twice. runnableCount_ must equal the sum of the queue sizes.
void Scheduler::makeRunnable(SimThread& thread) {
    thread.state_ = ThreadState::Runnable;
    runnable_[priorityQueueIndex(thread.priority_)].push_back(&thread);
    ++runnableCount_;
}

// Only marks a ready or running thread, which then throws at its next platform call or on return
// from block or yield. A blocked one is taken out of its wait and its timer disarmed, so nothing
// wakes it a second time, and it is queued to unwind.
void Scheduler::kill(SimThread& thread) {
    if (thread.state_ == ThreadState::Exited || thread.killed_) {
        return;
    }
    thread.killed_ = true;
    if (thread.state_ == ThreadState::Blocked) {
        WaitEngine::abandon(thread);
        CriticalSectionTable::abandon(thread);
        disarm(thread.waitTimer_);
        makeRunnable(thread);
    }
}

void Scheduler::threadStarted(SimThread& thread) {
    // A thread's first run does not return through handOver, so tCurrent is set here.
    tCurrent = &thread;
    thread.insideCall_ = true;
    thread.state_ = ThreadState::Running;
}

void Scheduler::threadEnded(SimThread& thread) {
    thread.state_ = ThreadState::Exited;
    running_ = nullptr;
    auto it = std::find_if(threads_.begin(), threads_.end(),
                           [&](const auto& p) { return p.get() == &thread; });
    assert(it != threads_.end());
    // The thread still runs on its own stack, so ended_ keeps the object alive until another has
    // taken over.
    ended_.push_back(std::move(*it));
    threads_.erase(it);
    if (thread.process_ != nullptr) {
        thread.process_->threadEnded(*this, thread);
    }
    WaitEngine::signal(*this, thread);
    // On to the next without coming back: the thread's stack is given back on the way.
    Participant& next = chooseNext();
    ++handOvers_;
    execution_->exit(thread, next);
}

// --- Timers ---

void Scheduler::arm(Timer& timer, Micros deadline) {
    if (timer.armed_) {
        disarm(timer);
    }
    timer.armed_ = true;
    timer.deadline_ = deadline;
    timers_.push_back({deadline, timerSequence_++, &timer, 0});
    std::push_heap(timers_.begin(), timers_.end(), LaterFirst{});
}

void Scheduler::disarm(Timer& timer) {
    if (!timer.armed_) {
        return;
    }
    timer.armed_ = false;
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const TimerEntry& e) { return e.timer == &timer; });
    if (it != timers_.end()) {
        *it = timers_.back();
        timers_.pop_back();
        // Filling the gap with the last entry can break the heap order anywhere, so the heap is
        // rebuilt. The sequence numbers keep the firing order independent of its layout.
        std::make_heap(timers_.begin(), timers_.end(), LaterFirst{});
    }
}

Micros Scheduler::earliestDeadline() { return timers_.empty() ? kNever : timers_.front().deadline; }

bool Scheduler::fireDueTimers() {
    bool fired = false;
    while (!timers_.empty() && timers_.front().deadline <= now_) {
        std::pop_heap(timers_.begin(), timers_.end(), LaterFirst{});
        Timer* timer = timers_.back().timer;
        timers_.pop_back();
        // The entry is gone and the flag cleared before fire, so fire may arm the same timer
        // again. If the new deadline is already due, it fires in this same loop.
        timer->armed_ = false;
        timer->fire();
        fired = true;
    }
    return fired;
}

// --- Observations ---

void Scheduler::traceCall(const char* call, std::uint64_t argument) {
    if (options_.trace) {
        // Thread 0 stands for a call made while no simulated thread runs. Only the pointer to the
        // call's name is kept, so the text must outlive the trace.
        trace_.push_back({now_, running_ != nullptr ? running_->id() : 0, call, argument});
    }
}

void Scheduler::reportMisuse(const std::string& text) { misuse_.push_back(text); }

// Lists threads_ in order of creation; ended threads have already left it.
std::string Scheduler::describeThreads() const {
    std::string out;
    for (const auto& thread : threads_) {
        out += "thread " + std::to_string(thread->id()) + " (" + thread->name() + "): ";
        switch (thread->state()) {
            case ThreadState::Blocked: {
                out += "blocked in ";
                const std::string call = thread->blockedCall();
                out += call.empty() ? "a wait" : call;
                break;
            }
            case ThreadState::Runnable:
            case ThreadState::Created:
                out += "ready";
                break;
            case ThreadState::Running:
                out += "running";
                break;
            case ThreadState::Exited:
                out += "ended";
                break;
        }
        out += '\n';
    }
    return out;
}

std::size_t Scheduler::liveThreadCount() const { return threads_.size(); }

}  // namespace sim::kernel
