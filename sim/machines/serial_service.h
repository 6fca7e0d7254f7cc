#pragma once
// The serial port calls of one process. A port is opened by name with the file calls; its
// handle names a port object in the process's handle table, and every call here finds it there.
// A handle that names no open port (closed, invalid, a file) fails with kErrorInvalidHandle; a
// missing out-pointer with kErrorInvalidParameter. Failing calls leave their reason as the
// thread's last error.
#include <cstdint>

#include "platform/serial.h"
#include "sim/hw/serial/serial_port.h"
#include "sim/kernel/kernel_process.h"
#include "sim/kernel/sim_thread.h"

namespace sim::machines {

class Machine;

class SerialService final : public platform::Serial {
public:
    SerialService(Machine& machine, kernel::KernelProcess& process)
        : machine_(machine), process_(process) {}

    bool getCommState(platform::Handle port, platform::Dcb* dcb) override;
    bool setCommState(platform::Handle port, const platform::Dcb& dcb) override;
    bool getCommTimeouts(platform::Handle port, platform::CommTimeouts* timeouts) override;
    bool setCommTimeouts(platform::Handle port, const platform::CommTimeouts& timeouts) override;
    bool setCommMask(platform::Handle port, std::uint32_t mask) override;
    bool getCommMask(platform::Handle port, std::uint32_t* mask) override;
    bool getCommModemStatus(platform::Handle port, std::uint32_t* status) override;
    bool escapeCommFunction(platform::Handle port, std::uint32_t function) override;
    bool setupComm(platform::Handle port, std::uint32_t inQueue, std::uint32_t outQueue) override;
    bool clearCommError(platform::Handle port, std::uint32_t* errors,
                        platform::ComStat* status) override;
    bool purgeComm(platform::Handle port, std::uint32_t flags) override;

private:
    // Enters the call and finds the port; null with the last error set when there is none.
    hw::SerialPort* findPort(kernel::SimThread& self, platform::Handle handle);
    static bool finish(kernel::SimThread& self, std::uint32_t error);

    Machine& machine_;
    kernel::KernelProcess& process_;
};

}  // namespace sim::machines
