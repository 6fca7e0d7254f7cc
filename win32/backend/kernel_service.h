#pragma once
// The kernel service on the Win32 API: time, threads, events, critical sections, waits and
// handles, each call the desktop's own.
//
// What differs from the handheld:
// - Thread priorities: the handheld's eight levels map onto the desktop's seven of a normal
//   process; "above idle" (6) runs as "lowest" and reads back as 5.
// - The events' data values live beside the events (event_data_table.h): shared by name
//   between this backend's processes of the machine, not with other programs.
// - Critical sections are numbered records of this process (critical_section_table.h).
#include "platform/kernel.h"
#include "win32/backend/critical_section_table.h"
#include "win32/backend/event_data_table.h"

namespace win32 {

class KernelService final : public platform::Kernel {
public:
    KernelService() = default;

    std::uint32_t tickCount() override;
    void sleep(std::uint32_t ms) override;
    std::uint32_t getLastError() override;
    void setLastError(std::uint32_t error) override;
    bool closeHandle(platform::Handle handle) override;

    platform::Handle createThread(platform::ThreadStart start, void* argument,
                                  std::uint32_t* threadId) override;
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

    std::uint32_t waitForSingleObject(platform::Handle object, std::uint32_t timeoutMs) override;
    std::uint32_t waitForMultipleObjects(std::uint32_t count, const platform::Handle* objects,
                                         bool waitAll, std::uint32_t timeoutMs) override;

private:
    EventDataTable eventData_;
    CriticalSectionTable sections_;
};

}  // namespace win32
