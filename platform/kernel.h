#pragma once
// The kernel service: time, threads, events, critical sections, waits and handles.
//
// Semantics are the handheld platform's. Times are milliseconds; `tickCount` counts from the
// machine's boot and wraps at 2^32. A blocking call (sleep, a wait, a contended critical section)
// is where other threads get to run. Failing calls leave their reason as the thread's last error.
#include <cstdint>

#include "platform/handle.h"
#include "platform/results.h"

namespace platform {

// A thread procedure: the argument given to createThread, and the thread's exit code back.
using ThreadStart = std::uint32_t (*)(void* argument);

// Thread priorities: a smaller number runs first.
inline constexpr int kThreadPriorityTimeCritical = 0;
inline constexpr int kThreadPriorityHighest = 1;
inline constexpr int kThreadPriorityAboveNormal = 2;
inline constexpr int kThreadPriorityNormal = 3;
inline constexpr int kThreadPriorityBelowNormal = 4;
inline constexpr int kThreadPriorityLowest = 5;
inline constexpr int kThreadPriorityAboveIdle = 6;
inline constexpr int kThreadPriorityIdle = 7;
inline constexpr int kThreadPriorityErrorReturn = 0x7FFFFFFF;

// A critical section: an opaque number the kernel fills in at initialisation. It must be
// initialised before use and deleted once; it is not a handle and cannot be waited on.
struct CriticalSection {
    std::uint32_t id = 0;
};

class Kernel {
public:
    virtual ~Kernel() = default;

    // Time.
    virtual std::uint32_t tickCount() = 0;
    // Suspends the calling thread for `ms` milliseconds; 0 lets other ready threads run first.
    virtual void sleep(std::uint32_t ms) = 0;

    // The calling thread's last error.
    virtual std::uint32_t getLastError() = 0;
    virtual void setLastError(std::uint32_t error) = 0;

    // Closes a handle of any kernel object (event, thread, file, port).
    virtual bool closeHandle(Handle handle) = 0;

    // Threads. The new thread starts at `start(argument)`; its handle is signalled when it ends.
    virtual Handle createThread(ThreadStart start, void* argument, std::uint32_t* threadId) = 0;
    virtual bool setThreadPriority(Handle thread, int priority) = 0;
    virtual int getThreadPriority(Handle thread) = 0;
    virtual bool getExitCodeThread(Handle thread, std::uint32_t* exitCode) = 0;
    virtual std::uint32_t currentThreadId() = 0;
    virtual std::uint32_t currentProcessId() = 0;

    // Events. With a name, an event that already exists on this machine is opened instead,
    // keeping its mode and state, and the last error is kErrorAlreadyExists.
    virtual Handle createEvent(bool manualReset, bool initiallySignalled, const char16_t* name) = 0;
    virtual bool setEvent(Handle event) = 0;
    virtual bool resetEvent(Handle event) = 0;
    virtual bool pulseEvent(Handle event) = 0;
    // The 32-bit data value attached to an event, readable by every process that opened it.
    virtual bool setEventData(Handle event, std::uint32_t data) = 0;
    virtual std::uint32_t getEventData(Handle event) = 0;

    // Critical sections. Entering is recursive for the owning thread.
    virtual void initializeCriticalSection(CriticalSection& section) = 0;
    virtual void deleteCriticalSection(CriticalSection& section) = 0;
    virtual void enterCriticalSection(CriticalSection& section) = 0;
    virtual bool tryEnterCriticalSection(CriticalSection& section) = 0;
    virtual void leaveCriticalSection(CriticalSection& section) = 0;

    // Waits. The result is kWaitObject0 + index of the object that ended the wait (the lowest
    // signalled index when several are), kWaitTimeout or kWaitFailed.
    virtual std::uint32_t waitForSingleObject(Handle object, std::uint32_t timeoutMs) = 0;
    virtual std::uint32_t waitForMultipleObjects(std::uint32_t count, const Handle* objects,
                                                 bool waitAll, std::uint32_t timeoutMs) = 0;
};

}  // namespace platform
