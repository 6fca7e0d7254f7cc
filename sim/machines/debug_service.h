#pragma once
// The debug output of one process: each line goes to its machine's debug log.
#include "platform/debug.h"
#include "sim/kernel/kernel_process.h"

namespace sim::machines {

class Machine;

class DebugService final : public platform::Debug {
public:
    DebugService(Machine& machine, kernel::KernelProcess& process)
        : machine_(machine), process_(process) {}

    void outputDebugString(const char16_t* text) override;

private:
    Machine& machine_;
    kernel::KernelProcess& process_;
};

}  // namespace sim::machines
