/*
 * Carries out a process's serial calls on the ports behind its handles. Each public call enters
 * the scheduler, resolves the handle with `findPort`, runs the port operation of the same name and
 * lets `finish` turn the error code into a bool and the thread's last error. The handle is checked
 * before the other arguments, so a bad handle together with a null pointer is reported as a bad
 * handle.
 */
#include "sim/machines/serial_service.h"

#include "sim/hw/serial/serial_port_object.h"
#include "sim/machines/machine.h"

namespace sim::machines {

// A handle that is unknown and one that belongs to another kind of object give the same error,
// because the cast yields null for both. The error is set here, so callers just return false.
hw::SerialPort* SerialService::findPort(kernel::SimThread& self, platform::Handle handle) {
    auto* object = dynamic_cast<hw::SerialPortObject*>(process_.handles().find(handle));
    if (object == nullptr) {
        self.lastError = platform::kErrorInvalidHandle;
        return nullptr;
    }
    return &object->port();
}

// Success does not clear the last error, so its value means something only after a call has
// returned false.
bool SerialService::finish(kernel::SimThread& self, std::uint32_t error) {
    if (error != platform::kErrorSuccess) {
        self.lastError = error;
        return false;
    }
    return true;
}

bool SerialService::getCommState(platform::Handle handle, platform::Dcb* dcb) {
    // Stays alive until the method returns, so the port is used inside the platform call. It also
    // supplies the calling thread, whose last error receives the outcome.
    const kernel::CallScope scope = machine_.scheduler().enterCall("getCommState", handle.value);
    kernel::SimThread* self = &scope.thread();
    hw::SerialPort* port = findPort(*self, handle);
    if (port == nullptr) {
        return false;
    }
    // A null destination is answered here and the port is not asked at all.
    if (dcb == nullptr) {
        return finish(*self, platform::kErrorInvalidParameter);
    }
    return finish(*self, port->getCommState(dcb));
}

bool SerialService::setCommState(platform::Handle handle, const platform::Dcb& dcb) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("setCommState", handle.value);
    kernel::SimThread* self = &scope.thread();
    hw::SerialPort* port = findPort(*self, handle);
    // The order matters: with no port, `finish` is skipped and the invalid handle error set by
    // `findPort` stands.
    return port != nullptr && finish(*self, port->setCommState(dcb));
}

bool SerialService::getCommTimeouts(platform::Handle handle, platform::CommTimeouts* timeouts) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("getCommTimeouts", handle.value);
    kernel::SimThread* self = &scope.thread();
    hw::SerialPort* port = findPort(*self, handle);
    if (port == nullptr) {
        return false;
    }
    // Tested only after the handle has been resolved, which keeps the order of errors the same as
    // in `getCommState`.
    if (timeouts == nullptr) {
        return finish(*self, platform::kErrorInvalidParameter);
    }
    return finish(*self, port->getCommTimeouts(timeouts));
}

// The timeouts are not examined here; whatever error code the port returns for them becomes the
// last error.
bool SerialService::setCommTimeouts(platform::Handle handle,
                                    const platform::CommTimeouts& timeouts) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("setCommTimeouts", handle.value);
    kernel::SimThread* self = &scope.thread();
    hw::SerialPort* port = findPort(*self, handle);
    return port != nullptr && finish(*self, port->setCommTimeouts(timeouts));
}

// The mask goes to the port as given, and a refusal comes back as the port's own error code.
bool SerialService::setCommMask(platform::Handle handle, std::uint32_t mask) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("setCommMask", handle.value);
    kernel::SimThread* self = &scope.thread();
    hw::SerialPort* port = findPort(*self, handle);
    return port != nullptr && finish(*self, port->setCommMask(mask));
}

// `mask` is left untouched when the handle is bad, since the method returns before the port sees
// the pointer.
bool SerialService::getCommMask(platform::Handle handle, std::uint32_t* mask) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("getCommMask", handle.value);
    kernel::SimThread* self = &scope.thread();
    hw::SerialPort* port = findPort(*self, handle);
    if (port == nullptr) {
        return false;
    }
    if (mask == nullptr) {
        return finish(*self, platform::kErrorInvalidParameter);
    }
    return finish(*self, port->getCommMask(mask));
}

bool SerialService::getCommModemStatus(platform::Handle handle, std::uint32_t* status) {
    const kernel::CallScope scope =
        machine_.scheduler().enterCall("getCommModemStatus", handle.value);
    kernel::SimThread* self = &scope.thread();
    hw::SerialPort* port = findPort(*self, handle);
    if (port == nullptr) {
        return false;
    }
    // Reported as an invalid parameter, unlike a failure inside the port, which keeps the port's
    // own code.
    if (status == nullptr) {
        return finish(*self, platform::kErrorInvalidParameter);
    }
    return finish(*self, port->getCommModemStatus(status));
}

// The function code is not interpreted here, so which codes are accepted is decided by the port
// alone.
bool SerialService::escapeCommFunction(platform::Handle handle, std::uint32_t function) {
    const kernel::CallScope scope =
        machine_.scheduler().enterCall("escapeCommFunction", handle.value);
    kernel::SimThread* self = &scope.thread();
    hw::SerialPort* port = findPort(*self, handle);
    return port != nullptr && finish(*self, port->escapeCommFunction(function));
}

// Both queue sizes are passed on without limits of their own; the port accepts or refuses them.
bool SerialService::setupComm(platform::Handle handle, std::uint32_t inQueue,
                              std::uint32_t outQueue) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("setupComm", handle.value);
    kernel::SimThread* self = &scope.thread();
    hw::SerialPort* port = findPort(*self, handle);
    return port != nullptr && finish(*self, port->setupComm(inQueue, outQueue));
}

// Unlike the getters above, this one does not test its pointers: `errors` and `status` reach the
// port as given, null included, so the port decides what a null means.
bool SerialService::clearCommError(platform::Handle handle, std::uint32_t* errors,
                                   platform::ComStat* status) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("clearCommError", handle.value);
    kernel::SimThread* self = &scope.thread();
    hw::SerialPort* port = findPort(*self, handle);
    return port != nullptr && finish(*self, port->clearCommError(errors, status));
}

// The flags are passed on whole, so any combination of them is handled in a single port operation
// and gives one result.
bool SerialService::purgeComm(platform::Handle handle, std::uint32_t flags) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("purgeComm", handle.value);
    kernel::SimThread* self = &scope.thread();
    hw::SerialPort* port = findPort(*self, handle);
    return port != nullptr && finish(*self, port->purgeComm(flags));
}

}  // namespace sim::machines
