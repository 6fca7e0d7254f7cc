/*
 * Makes creating and deleting the critical section repeatable: the flag turns a second create, or
 * a delete without a create, into a no-op.
 */
#include "codewick/engine/engine_lock.h"

namespace codewick::engine {

void EngineLock::create(platform::Kernel& kernel) {
    if (created) {
        return;
    }
    kernel.initializeCriticalSection(section);
    created = true;
}

bool EngineLock::deleteIfCreated(platform::Kernel& kernel) {
    if (!created) {
        return false;
    }
    kernel.deleteCriticalSection(section);
    section = {};
    created = false;
    return true;
}

}  // namespace codewick::engine
