#include "sim/kernel/sim_thread.h"

#include <exception>

#include "sim/kernel/scheduler.h"
#include "sim/kernel/wait_engine.h"

namespace sim::kernel {

namespace {
// The exit code of a thread ended by an escaping exception, as the platform reports a crash.
constexpr std::uint32_t kCrashExitCode = 0xC0000409u;
}  // namespace

SimThread::SimThread(Scheduler& scheduler, KernelProcess* process, std::uint32_t id,
                     std::string name, platform::ThreadStart start, void* argument)
    : Participant(this),
      scheduler_(scheduler),
      process_(process),
      id_(id),
      name_(std::move(name)),
      start_(start),
      argument_(argument) {}

SimThread::~SimThread() = default;

std::string SimThread::blockedCall() const {
    char text[200];
    blockNote_.write(*this, text, sizeof text);
    return text;
}

void SimThread::run() {
    scheduler_.threadStarted(*this);
    // The thread's start and end are the simulation's work; only its procedure is the program's.
    if (!killed_) {
        try {
            insideCall_ = false;
            exitCode_ = start_(argument_);
        } catch (const ThreadKilled&) {
            exitCode_ = 0;
        } catch (const std::exception& e) {
            exitCode_ = kCrashExitCode;
            scheduler_.crashes_.push_back(name_ + ": " + e.what());
        } catch (...) {
            exitCode_ = kCrashExitCode;
            scheduler_.crashes_.push_back(name_ + ": unknown exception");
        }
    }
    insideCall_ = true;
    scheduler_.threadEnded(*this);
}

void SimThread::WaitTimer::fire() { WaitEngine::timedOut(thread_.scheduler_, thread_); }

}  // namespace sim::kernel
