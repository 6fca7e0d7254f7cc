#pragma once
// Opening the link to the cradled handheld. Run at the start of every device query; each query
// makes its own connection, which lasts until the next query or the program's end.
#include <cstdint>

#include "desktop/device_link.h"

namespace desktop {

// The longest wait for the connection attempt to finish.
inline constexpr std::uint32_t kConnectTimeoutMs = 2000;

// Connected or ConnectFailed, also kept as the link's status. The "already initialised" result
// of the initialisation means this program's link is left from an earlier query; that link may
// have died with the cradle since, so it is uninitialised and a new attempt is made. Any other
// refusal is no connection. A failed or timed-out attempt uninitialises the link, so the next
// query starts afresh.
LinkResult connectDevice(DeviceLink& link);

}  // namespace desktop
