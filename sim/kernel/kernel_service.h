/*
 * Implements the platform's kernel interface with two references as its only fields, so whatever a
 * call changes lives in the scheduler, the process or the objects reached through them. The
 * private helpers work around the calling thread: enter yields a scope that names it, and fail and
 * the two finders take it as their first argument. Scopes, threads and events all belong to the
 * same single-running-thread world, which is why the class holds no lock.
 */
#pragma once
// The kernel calls of one process, over the scheduler and the process's kernel state.
// Every call must come from one of the simulation's threads.
#include "platform/kernel.h"
#include "sim/kernel/kernel_process.h"
#include "sim/kernel/scheduler.h"

namespace sim::kernel {

class KernelService final : public platform::Kernel {
public:
    // Both references are kept and not owned, so the scheduler and the process must outlive this
    // object.
    KernelService(Scheduler& scheduler, KernelProcess& process)
        : scheduler_(scheduler), process_(process) {}

    std::uint32_t tickCount() override;
    void sleep(std::uint32_t ms) override;
    std::uint32_t getLastError() override;
    void setLastError(std::uint32_t error) override;
    bool closeHandle(platform::Handle handle) override;

    // Scheduler::createThread only queues a new thread; its procedure runs once the caller gives
    // way.
    platform::Handle createThread(platform::ThreadStart start, void* argument,
                                  std::uint32_t* threadId) override;
    // The scheduler has eight ready queues and serves queue 0 first. A priority outside 0 to 7 is
    // clamped when the thread is queued, so 12 lands in queue 7.
    bool setThreadPriority(platform::Handle thread, int priority) override;
    int getThreadPriority(platform::Handle thread) override;
    bool getExitCodeThread(platform::Handle thread, std::uint32_t* exitCode) override;
    std::uint32_t currentThreadId() override;
    std::uint32_t currentProcessId() override;

    platform::Handle createEvent(bool manualReset, bool initiallySignalled,
                                 const char16_t* name) override;
    bool setEvent(platform::Handle event) override;
    bool resetEvent(platform::Handle event) override;
    bool pulseEvent(platform::Handle event) override;
    bool setEventData(platform::Handle event, std::uint32_t data) override;
    std::uint32_t getEventData(platform::Handle event) override;

    void initializeCriticalSection(platform::CriticalSection& section) override;
    void deleteCriticalSection(platform::CriticalSection& section) override;
    void enterCriticalSection(platform::CriticalSection& section) override;
    bool tryEnterCriticalSection(platform::CriticalSection& section) override;
    void leaveCriticalSection(platform::CriticalSection& section) override;

    // The driver cannot block: Scheduler::block turns it away, records a misuse and sets its wait
    // result to kWaitFailed.
    std::uint32_t waitForSingleObject(platform::Handle object, std::uint32_t timeoutMs) override;
    std::uint32_t waitForMultipleObjects(std::uint32_t count, const platform::Handle* objects,
                                         bool waitAll, std::uint32_t timeoutMs) override;

private:
    // The calling thread, after the chaos preemption point every call passes.
    CallScope enter(const char* call, std::uint64_t argument);
    bool fail(SimThread& self, std::uint32_t error);
    Event* findEvent(SimThread& self, platform::Handle handle);
    SimThread* findThread(SimThread& self, platform::Handle handle);

    Scheduler& scheduler_;
    KernelProcess& process_;
};

}  // namespace sim::kernel
