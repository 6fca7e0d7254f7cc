/*
 * Stamps a program's text with the virtual time, the process and the calling thread for the
 * machine's log; a null text becomes an empty line.
 */
#include "sim/machines/debug_service.h"

#include "sim/machines/machine.h"

namespace sim::machines {

void DebugService::outputDebugString(const char16_t* text) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("outputDebugString", 0);
    kernel::SimThread& self = scope.thread();
    machine_.debugLog().add({machine_.scheduler().now(), process_.id(), process_.name(), self.id(),
                             text != nullptr ? std::u16string(text) : std::u16string()});
}

}  // namespace sim::machines
