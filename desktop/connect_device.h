#pragma once
// Opening the link to the cradled handheld. Run at the start of every device query; a
// connection that was made is never closed and lasts until the program ends.
#include <cstdint>

#include "desktop/device_link.h"

namespace desktop {

// The longest wait for the connection attempt to finish.
inline constexpr std::uint32_t kConnectTimeoutMs = 2000;

// Connected or ConnectFailed, also kept as the link's status. The "already initialised" result
// of the initialisation means this program's link is still up from an earlier query, and
// counts as Connected; any other refusal is no connection. A failed or timed-out attempt
// uninitialises the link, so the next query starts afresh.
LinkResult connectDevice(DeviceLink& link);

}  // namespace desktop
