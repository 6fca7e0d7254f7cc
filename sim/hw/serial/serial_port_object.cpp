/*
 * Forwards reads and writes to the port and releases it on destruction. Each call holds a shared
 * pointer to its own object, so the release cannot come while a call is still blocked.
 */
#include "sim/hw/serial/serial_port_object.h"

#include "sim/hw/serial/serial_port.h"

namespace sim::hw {

SerialPortObject::~SerialPortObject() {
    port_.release();
}

std::uint32_t SerialPortObject::read(kernel::SimThread& caller, void* buffer, std::uint32_t count,
                                     std::uint32_t* done) {
    const auto keep = shared_from_this();
    return port_.read(caller, buffer, count, done);
}

std::uint32_t SerialPortObject::write(kernel::SimThread& caller, const void* buffer,
                                      std::uint32_t count, std::uint32_t* done) {
    const auto keep = shared_from_this();
    return port_.write(caller, buffer, count, done);
}

}  // namespace sim::hw
