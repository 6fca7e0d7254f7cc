/*
 * Follows a process's threads from creation to end and decides when the process itself has ended.
 * The first thread created counts as the main one; its return, or a call to terminate, kills the
 * others. The process becomes signalled only when the last thread has left the list.
 */
#include "sim/kernel/kernel_process.h"

#include <algorithm>

#include "sim/kernel/scheduler.h"
#include "sim/kernel/wait_engine.h"

namespace sim::kernel {

KernelProcess::KernelProcess(std::uint32_t id, std::string name, ObjectNamespace& names,
                             Micros bootTime)
    : id_(id), name_(std::move(name)), names_(names), bootTime_(bootTime) {}

void KernelProcess::threadCreated(SimThread& thread) {
    if (!mainStarted_) {
        mainStarted_ = true;
        mainThreadId_ = thread.id();
    }
    threads_.push_back(&thread);
}

void KernelProcess::terminate(Scheduler& scheduler, std::uint32_t exitCode) {
    if (ended_ || terminating_) {
        return;
    }
    // Set before the kills, so that the main thread's own end does not replace exitCode_ in
    // threadEnded.
    terminating_ = true;
    terminated_ = true;
    exitCode_ = exitCode;
    for (SimThread* thread : threads_) {
        scheduler.kill(*thread);
    }
}

void KernelProcess::threadEnded(Scheduler& scheduler, SimThread& thread) {
    if (thread.id() == mainThreadId_ && !terminating_) {
        // Returning from the entry point ends the process, other threads included.
        terminating_ = true;
        exitCode_ = thread.exitCode();
        for (SimThread* other : threads_) {
            if (other != &thread) {
                scheduler.kill(*other);
            }
        }
    }
    threads_.erase(std::remove(threads_.begin(), threads_.end(), &thread), threads_.end());
    onThreadEnded(thread.id());
    if (!threads_.empty()) {
        return;
    }
    // Order matters here: the open handles are listed before closeAll empties the table, and
    // ended_ is set before the signal because signalled() reports it.
    ended_ = true;
    handlesOpenAtEnd_ = handles_.describeOpen();
    handles_.closeAll();
    onEnded();
    WaitEngine::signal(scheduler, *this);
}

}  // namespace sim::kernel
