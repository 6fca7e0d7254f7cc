#pragma once
// Starting a program on the handheld by the path of its image there.
#include "desktop/device_link.h"

namespace desktop {

// ProcessStarted when the device accepted the start (the program's end is not awaited),
// ProcessFailed when it did not, the link's status when it is not connected. The handles the
// device returns are kept in the link's processInformation and never closed.
LinkResult startDeviceProgram(DeviceLink& link, const char16_t* devicePath);

}  // namespace desktop
