#pragma once
// Copying a PC file to a path on the handheld, in blocks of 256 KiB through the link's one
// buffer, driving the progress bar and, for the OS image, the device's update-status value.
#include <cstdint>

#include "desktop/device_link.h"

namespace desktop {

// Copies `pcPath` to `devicePath` (created or emptied there). The progress bar gets the range
// 0 to the number of whole blocks (at least 1), step 1, position 0, one step per block and one
// more at the end. With `steps` > 0 the copy also writes the update status: 1, 2, ... each time
// another blocks / steps (at least 1) blocks were written, then StatusComplete, or StatusFailed
// when a block could not be read or written.
//
// CopyDone means every byte was written and the device file closed. The source must exist and
// stay the size it had when the copy began; one of 4 GiB or more is refused, and with `steps` > 0
// (the OS image) so is an empty one, before anything is written on the device. Anything else is
// CopyFailed, and a partial or empty device file stays. When the link is not connected, its
// status is returned and nothing is touched.
LinkResult copyFileToDevice(DeviceLink& link, const char16_t* pcPath, const char16_t* devicePath,
                            std::uint32_t steps);

}  // namespace desktop
