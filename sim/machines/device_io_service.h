#pragma once
// The I/O control calls of one process: kernel I/O controls answered by its machine's table
// (none on a machine without one), and device I/O controls on the process's open stream devices.
#include <cstdint>

#include "platform/device_io.h"
#include "sim/kernel/kernel_process.h"

namespace sim::machines {

class Machine;

class DeviceIoService final : public platform::DeviceIo {
public:
    DeviceIoService(Machine& machine, kernel::KernelProcess& process)
        : machine_(machine), process_(process) {}

    bool kernelIoControl(std::uint32_t code, const void* input, std::uint32_t inputSize,
                         void* output, std::uint32_t outputSize, std::uint32_t* returned) override;
    bool deviceIoControl(platform::Handle device, std::uint32_t code, const void* input,
                         std::uint32_t inputSize, void* output, std::uint32_t outputSize,
                         std::uint32_t* returned) override;

private:
    Machine& machine_;
    kernel::KernelProcess& process_;
};

}  // namespace sim::machines
