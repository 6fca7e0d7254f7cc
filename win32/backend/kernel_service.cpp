/*
 * Provides threads, events, critical sections and waits through the Win32 API, reporting failures
 * by return value and the thread's last error. Two tables hold the shared state: one keeps a data
 * value for events, the other finds the native record behind a platform critical section. An
 * event's data is attached in createEvent, used by setEventData and getEventData, and detached in
 * closeHandle, so events must be created and closed through this class. closeHandle also serves
 * bridged serial ports, whose handles need their own closing.
 */
#include "win32/backend/kernel_service.h"

#include "win32/backend/bridged_serial_port.h"

#include <new>

#include "win32/backend/handles.h"
#include "win32/backend/wide_text.h"

namespace win32 {

namespace {

// The handheld's levels (0 time-critical ... 7 idle) and the desktop's, in the same order.
constexpr int kDesktopPriorities[] = {
    THREAD_PRIORITY_TIME_CRITICAL, THREAD_PRIORITY_HIGHEST,      THREAD_PRIORITY_ABOVE_NORMAL,
    THREAD_PRIORITY_NORMAL,        THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_LOWEST,
    THREAD_PRIORITY_LOWEST,        THREAD_PRIORITY_IDLE,
};
// Taken from the table, so the range check and the search in the priority methods follow its
// length.
constexpr int kPriorityLevels = sizeof kDesktopPriorities / sizeof kDesktopPriorities[0];

// CreateThread hands a new thread a single pointer, so the start function and its argument travel
// together in this record on the heap.
struct ThreadStartRecord {
    platform::ThreadStart start;
    void* argument;
};

DWORD WINAPI threadEntry(void* parameter) {
    // The record is copied and freed before the start function runs, because that function may end
    // the thread without returning here.
    const ThreadStartRecord record = *static_cast<ThreadStartRecord*>(parameter);
    delete static_cast<ThreadStartRecord*>(parameter);
    return record.start(record.argument);
}

}  // namespace

std::uint32_t KernelService::tickCount() {
    return GetTickCount();
}

void KernelService::sleep(std::uint32_t ms) {
    Sleep(ms);
}

std::uint32_t KernelService::getLastError() {
    return GetLastError();
}

void KernelService::setLastError(std::uint32_t error) {
    SetLastError(error);
}

bool KernelService::closeHandle(platform::Handle handle) {
    // An invalid handle is turned away before the port lookup and the event table see it.
    if (!handle.valid()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (BridgedSerialPort::close(native(handle))) {
        return true;
    }
    // Detached while the handle is still open. Once it is closed, the system may give the same
    // value to a new object, and a late detach could hit that object's data.
    eventData_.detach(native(handle));
    return CloseHandle(native(handle)) != FALSE;
}

platform::Handle KernelService::createThread(platform::ThreadStart start, void* argument,
                                             std::uint32_t* threadId) {
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return platform::kNullHandle;
    }
    // The non-throwing form turns a lack of memory into a null handle and an error code, as for
    // the other failures.
    auto* record = new (std::nothrow) ThreadStartRecord{start, argument};
    if (record == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return platform::kNullHandle;
    }
    DWORD id = 0;
    const HANDLE thread = CreateThread(nullptr, 0, &threadEntry, record, 0, &id);
    if (thread == nullptr) {
        // No thread started, so the record is still owned here. After a successful start the new
        // thread frees it, and it must not be touched again on this side.
        delete record;
        return platform::kNullHandle;
    }
    if (threadId != nullptr) {
        *threadId = id;
    }
    return win32::handle(thread);
}

bool KernelService::setThreadPriority(platform::Handle thread, int priority) {
    if (priority < 0 || priority >= kPriorityLevels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Level 3, for example, becomes THREAD_PRIORITY_NORMAL.
    return SetThreadPriority(native(thread), kDesktopPriorities[priority]) != FALSE;
}

int KernelService::getThreadPriority(platform::Handle thread) {
    const int desktop = GetThreadPriority(native(thread));
    // Tested first because the error value is a large positive number, which the fallback at the
    // end would report as the highest priority.
    if (desktop == THREAD_PRIORITY_ERROR_RETURN) {
        return platform::kThreadPriorityErrorReturn;
    }
    // The search runs from the most urgent level down and the first match wins, which decides the
    // answer where two levels share a desktop value.
    for (int level = 0; level < kPriorityLevels; ++level) {
        if (kDesktopPriorities[level] == desktop) {
            return level;
        }
    }
    // A level set by other means (the real-time class's): the nearest of ours.
    return desktop > 0 ? platform::kThreadPriorityHighest : platform::kThreadPriorityLowest;
}

bool KernelService::getExitCodeThread(platform::Handle thread, std::uint32_t* exitCode) {
    DWORD code = 0;
    // A thread that is still running also succeeds here, with the code STILL_ACTIVE (259), so wait
    // on the handle to learn that it has ended. On failure exitCode is left alone.
    if (GetExitCodeThread(native(thread), &code) == FALSE) {
        return false;
    }
    if (exitCode != nullptr) {
        *exitCode = code;
    }
    return true;
}

std::uint32_t KernelService::currentThreadId() {
    return GetCurrentThreadId();
}

std::uint32_t KernelService::currentProcessId() {
    return GetCurrentProcessId();
}

platform::Handle KernelService::createEvent(bool manualReset, bool initiallySignalled,
                                            const char16_t* name) {
    // If the name already exists, the existing event is opened, and its own reset mode and state
    // stay as they are whatever is passed here.
    const HANDLE event = CreateEventW(nullptr, manualReset, initiallySignalled, wide(name));
    if (event == nullptr) {
        return platform::kNullHandle;
    }
    // Read at once, because attaching the data may change the last error before the caller can see
    // it.
    const DWORD created = GetLastError();
    if (!eventData_.attach(event, wide(name))) {
        // Saved across CloseHandle, so the caller learns why attaching failed.
        const DWORD error = GetLastError();
        CloseHandle(event);
        SetLastError(error);
        return platform::kNullHandle;
    }
    // kErrorAlreadyExists when an event of that name was opened.
    SetLastError(created);
    return win32::handle(event);
}

bool KernelService::setEvent(platform::Handle event) {
    return SetEvent(native(event)) != FALSE;
}

bool KernelService::resetEvent(platform::Handle event) {
    return ResetEvent(native(event)) != FALSE;
}

bool KernelService::pulseEvent(platform::Handle event) {
    return PulseEvent(native(event)) != FALSE;
}

bool KernelService::setEventData(platform::Handle event, std::uint32_t data) {
    return eventData_.set(native(event), data);
}

// A result of 0 may be the stored value or a failure. Success clears the last error, so the caller
// can tell the two apart.
std::uint32_t KernelService::getEventData(platform::Handle event) {
    std::uint32_t data = 0;
    if (!eventData_.get(native(event), &data)) {
        return 0;
    }
    SetLastError(ERROR_SUCCESS);
    return data;
}

void KernelService::initializeCriticalSection(platform::CriticalSection& section) {
    sections_.initialize(section);
}

void KernelService::deleteCriticalSection(platform::CriticalSection& section) {
    sections_.remove(section);
}

void KernelService::enterCriticalSection(platform::CriticalSection& section) {
    if (CRITICAL_SECTION* record = sections_.find(section); record != nullptr) {
        EnterCriticalSection(record);
    }
}

// False means either that another thread holds the section or that the table has no record for it.
bool KernelService::tryEnterCriticalSection(platform::CriticalSection& section) {
    CRITICAL_SECTION* record = sections_.find(section);
    return record != nullptr && TryEnterCriticalSection(record) != FALSE;
}

// The owning thread may enter a section repeatedly and must leave it once for each entry.
void KernelService::leaveCriticalSection(platform::CriticalSection& section) {
    if (CRITICAL_SECTION* record = sections_.find(section); record != nullptr) {
        LeaveCriticalSection(record);
    }
}

std::uint32_t KernelService::waitForSingleObject(platform::Handle object, std::uint32_t timeoutMs) {
    return WaitForSingleObject(native(object), timeoutMs);
}

std::uint32_t KernelService::waitForMultipleObjects(std::uint32_t count,
                                                    const platform::Handle* objects, bool waitAll,
                                                    std::uint32_t timeoutMs) {
    // The upper limit also protects the fixed array below, which has room for exactly
    // kMaximumWaitObjects handles.
    if (objects == nullptr || count == 0 || count > platform::kMaximumWaitObjects) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return platform::kWaitFailed;
    }
    HANDLE handles[platform::kMaximumWaitObjects];
    // The order is kept, so an index in the wait's result refers to the caller's own array.
    for (std::uint32_t i = 0; i < count; ++i) {
        handles[i] = native(objects[i]);
    }
    return WaitForMultipleObjects(count, handles, waitAll, timeoutMs);
}

}  // namespace win32
