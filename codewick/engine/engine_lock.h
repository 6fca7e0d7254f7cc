#pragma once
// The lock that keeps two threads from talking to the engine at once (the serial link's state
// is not safe for two). The start-up thread creates it just before the link is initialised;
// powering the pod down deletes it, but only if it was created, since a start-up that failed
// early never made it. Codewick's process object owns the one instance.
#include "platform/kernel.h"

namespace codewick::engine {

struct EngineLock {
    platform::CriticalSection section;
    bool created = false;

    void create(platform::Kernel& kernel);
    // Deletes the section when it exists; afterwards it does not. True when it was deleted.
    bool deleteIfCreated(platform::Kernel& kernel);
};

}  // namespace codewick::engine
