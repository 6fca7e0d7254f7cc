#include "lock/lock_program.h"

#include "lock/talvik_lock.h"

namespace lock {

std::uint32_t talvikLockMain(platform::System& system) {
    // The program's whole state lives here, on the main thread, which outlives the progress
    // thread: it returns only once that thread has said it is done.
    TalvikLock program(system);
    return program.run();
}

}  // namespace lock
