#pragma once
// The power call after a complete staging: the device platform library is loaded by name only
// now, its "QXSetPower" is called once with 2, and the library is unloaded again.
#include "platform/system.h"

namespace lock {

inline constexpr std::uint32_t kPowerAfterUpdate = 2;

// A missing library gives "ERROR loading QXAPI\r\n" and nothing else; a library without the
// function is unloaded without a call.
void requestPowerAfterUpdate(platform::System& system);

}  // namespace lock
