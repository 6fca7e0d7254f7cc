#pragma once
// TalvikLock as a program: its id in program images and its entry. TalvikDesktop copies it to
// the device root and starts it there without a command line; it always exits with 0. It binds
// no library at load time (the device platform library is loaded at run time, at the very end).
#include <cstdint>

#include "platform/system.h"

namespace lock {

inline constexpr char kLockProgramId[] = "talvik-lock";

std::uint32_t talvikLockMain(platform::System& system);

}  // namespace lock
