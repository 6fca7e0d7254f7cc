#pragma once
// The handheld's registry as TalvikDesktop uses it: every key is under the device's
// HKEY_LOCAL_MACHINE, and the values exchanged with the device programs lie under
// "Software\Veltra". Results are RegistryDone or RegistryFailed.
#include <cstdint>

#include "desktop/device_link.h"

namespace desktop {

// Reads a string value of `keyPath` into `destination`, at most `capacity` bytes of it (a
// longer value is cut; a value of size 0 copies nothing and succeeds). The type is not checked.
// A value of odd size is no string of wide characters and fails.
LinkResult readDeviceString(DeviceLink& link, const char16_t* keyPath, const char16_t* valueName,
                            void* destination, std::uint32_t capacity);
// A value under "Software\Veltra"; done only for a 4-byte double word (type 4).
LinkResult readDeviceDword(DeviceLink& link, const char16_t* valueName, std::uint32_t* destination);
// A value under "Software\Veltra"; done only for an 8-byte quad word (type 11).
LinkResult readDeviceQword(DeviceLink& link, const char16_t* valueName, std::uint64_t* destination);
// Sets "DesktopUpdate" to `value` as a double word. Callers ignore the result.
LinkResult writeUpdateStatus(DeviceLink& link, std::uint32_t value);
// Deletes "DesktopUpdate", so a lock screen started next finds no status of an earlier run.
// RegistryDone also when there was none; RegistryFailed when it may still be there.
LinkResult clearUpdateStatus(DeviceLink& link);
// Deletes the six values TalvikInfoQuery leaves, so a new query cannot read an old answer.
// Every failure is ignored.
void clearDeviceFacts(DeviceLink& link);

}  // namespace desktop
