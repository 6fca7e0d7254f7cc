#pragma once
// The kernel's part of a process: its handles, critical sections and threads, and the process
// object others wait on (signalled when the process has ended).
//
// When the main thread returns, the process ends as on the platform: its other threads are
// ended, its handles closed, and its exit code is what the main thread returned.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/kernel/critical_section_table.h"
#include "sim/kernel/handle_table.h"
#include "sim/kernel/kernel_object.h"
#include "sim/kernel/object_namespace.h"
#include "sim/kernel/virtual_time.h"

namespace sim::kernel {

class Scheduler;
class SimThread;

class KernelProcess : public KernelObject {
public:
    KernelProcess(std::uint32_t id, std::string name, ObjectNamespace& names, Micros bootTime);

    const char* kind() const override { return "process"; }
    bool waitable() const override { return true; }
    bool signalled() const override { return ended_; }

    std::uint32_t id() const { return id_; }
    const std::string& name() const { return name_; }
    bool ended() const { return ended_; }
    std::uint32_t exitCode() const { return exitCode_; }
    // Virtual time at which the machine booted; tick counts start there.
    Micros bootTime() const { return bootTime_; }

    HandleTable& handles() { return handles_; }
    CriticalSectionTable& sections() { return sections_; }
    ObjectNamespace& names() { return names_; }
    const std::vector<SimThread*>& threads() const { return threads_; }

    // Ends every thread of the process; the process ends when the last one has.
    void terminate(Scheduler& scheduler, std::uint32_t exitCode);
    // Ended by terminate rather than by its main thread returning.
    bool terminated() const { return terminated_; }
    // The handles still open when the process ended, before they were closed for it
    // ("0x00040004 event"): what a program that ends on its own forgot to close.
    const std::vector<std::string>& handlesOpenAtEnd() const { return handlesOpenAtEnd_; }

    // Kept by the scheduler.
    void threadCreated(SimThread& thread);
    void threadEnded(Scheduler& scheduler, SimThread& thread);

protected:
    // Runs when one of the process's threads has ended, before the process ends with its last.
    virtual void onThreadEnded(std::uint32_t /*threadId*/) {}
    // Runs once, when the last thread has ended and the handles are closed.
    virtual void onEnded() {}

private:
    std::uint32_t id_;
    std::string name_;
    ObjectNamespace& names_;
    Micros bootTime_;
    HandleTable handles_;
    CriticalSectionTable sections_;
    std::vector<SimThread*> threads_;
    bool mainStarted_ = false;
    std::uint32_t mainThreadId_ = 0;
    bool terminating_ = false;
    bool terminated_ = false;
    bool ended_ = false;
    std::vector<std::string> handlesOpenAtEnd_;
    std::uint32_t exitCode_ = 259;
};

}  // namespace sim::kernel
