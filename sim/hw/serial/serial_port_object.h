#pragma once
// One open of the handheld's serial port: the kernel object behind the port's handle. Reads and
// writes reach the port through the file calls, the rest through the serial service, which
// finds this object in the process's handle table.
//
// Closing the handle closes the port. A read or write in progress keeps the object, and so the
// port's open state, until it returns, even if another thread closes the handle meanwhile.
#include <cstdint>
#include <memory>

#include "sim/kernel/stream_object.h"

namespace sim::hw {

class SerialPort;

class SerialPortObject final : public kernel::StreamObject,
                               public std::enable_shared_from_this<SerialPortObject> {
public:
    explicit SerialPortObject(SerialPort& port) : port_(port) {}
    ~SerialPortObject() override;

    const char* kind() const override { return "serial port"; }
    std::uint32_t read(kernel::SimThread& caller, void* buffer, std::uint32_t count,
                       std::uint32_t* done) override;
    std::uint32_t write(kernel::SimThread& caller, const void* buffer, std::uint32_t count,
                        std::uint32_t* done) override;

    SerialPort& port() { return port_; }

private:
    SerialPort& port_;
};

}  // namespace sim::hw
