#include "sim/machines/serial_service.h"

#include "sim/hw/serial_port_object.h"
#include "sim/machines/machine.h"

namespace sim::machines {

hw::SerialPort* SerialService::enter(const char* call, platform::Handle handle,
                                     kernel::SimThread** self) {
    *self = &machine_.scheduler().enterCall(call, handle.value);
    auto* object = dynamic_cast<hw::SerialPortObject*>(process_.handles().find(handle));
    if (object == nullptr) {
        (*self)->lastError = platform::kErrorInvalidHandle;
        return nullptr;
    }
    return &object->port();
}

bool SerialService::finish(kernel::SimThread& self, std::uint32_t error) {
    if (error != platform::kErrorSuccess) {
        self.lastError = error;
        return false;
    }
    return true;
}

bool SerialService::getCommState(platform::Handle handle, platform::Dcb* dcb) {
    kernel::SimThread* self = nullptr;
    hw::SerialPort* port = enter("getCommState", handle, &self);
    if (port == nullptr) {
        return false;
    }
    if (dcb == nullptr) {
        return finish(*self, platform::kErrorInvalidParameter);
    }
    return finish(*self, port->getCommState(dcb));
}

bool SerialService::setCommState(platform::Handle handle, const platform::Dcb& dcb) {
    kernel::SimThread* self = nullptr;
    hw::SerialPort* port = enter("setCommState", handle, &self);
    return port != nullptr && finish(*self, port->setCommState(dcb));
}

bool SerialService::getCommTimeouts(platform::Handle handle, platform::CommTimeouts* timeouts) {
    kernel::SimThread* self = nullptr;
    hw::SerialPort* port = enter("getCommTimeouts", handle, &self);
    if (port == nullptr) {
        return false;
    }
    if (timeouts == nullptr) {
        return finish(*self, platform::kErrorInvalidParameter);
    }
    return finish(*self, port->getCommTimeouts(timeouts));
}

bool SerialService::setCommTimeouts(platform::Handle handle,
                                    const platform::CommTimeouts& timeouts) {
    kernel::SimThread* self = nullptr;
    hw::SerialPort* port = enter("setCommTimeouts", handle, &self);
    return port != nullptr && finish(*self, port->setCommTimeouts(timeouts));
}

bool SerialService::setCommMask(platform::Handle handle, std::uint32_t mask) {
    kernel::SimThread* self = nullptr;
    hw::SerialPort* port = enter("setCommMask", handle, &self);
    return port != nullptr && finish(*self, port->setCommMask(mask));
}

bool SerialService::getCommMask(platform::Handle handle, std::uint32_t* mask) {
    kernel::SimThread* self = nullptr;
    hw::SerialPort* port = enter("getCommMask", handle, &self);
    if (port == nullptr) {
        return false;
    }
    if (mask == nullptr) {
        return finish(*self, platform::kErrorInvalidParameter);
    }
    return finish(*self, port->getCommMask(mask));
}

bool SerialService::getCommModemStatus(platform::Handle handle, std::uint32_t* status) {
    kernel::SimThread* self = nullptr;
    hw::SerialPort* port = enter("getCommModemStatus", handle, &self);
    if (port == nullptr) {
        return false;
    }
    if (status == nullptr) {
        return finish(*self, platform::kErrorInvalidParameter);
    }
    return finish(*self, port->getCommModemStatus(status));
}

bool SerialService::escapeCommFunction(platform::Handle handle, std::uint32_t function) {
    kernel::SimThread* self = nullptr;
    hw::SerialPort* port = enter("escapeCommFunction", handle, &self);
    return port != nullptr && finish(*self, port->escapeCommFunction(function));
}

bool SerialService::setupComm(platform::Handle handle, std::uint32_t inQueue,
                              std::uint32_t outQueue) {
    kernel::SimThread* self = nullptr;
    hw::SerialPort* port = enter("setupComm", handle, &self);
    return port != nullptr && finish(*self, port->setupComm(inQueue, outQueue));
}

bool SerialService::clearCommError(platform::Handle handle, std::uint32_t* errors,
                                   platform::ComStat* status) {
    kernel::SimThread* self = nullptr;
    hw::SerialPort* port = enter("clearCommError", handle, &self);
    return port != nullptr && finish(*self, port->clearCommError(errors, status));
}

bool SerialService::purgeComm(platform::Handle handle, std::uint32_t flags) {
    kernel::SimThread* self = nullptr;
    hw::SerialPort* port = enter("purgeComm", handle, &self);
    return port != nullptr && finish(*self, port->purgeComm(flags));
}

}  // namespace sim::machines
