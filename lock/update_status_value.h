#pragma once
// The update status that TalvikDesktop writes for the lock screen: the double word
// "DesktopUpdate" under HKEY_LOCAL_MACHINE "Software\Veltra".
#include <cstdint>

#include "platform/registry.h"

namespace lock {

inline constexpr char16_t kVeltraKey[] = u"Software\\Veltra";

// The value as it stands; a missing key or value, or any read error, gives 0 (nothing staged
// yet). Its type is not checked: four bytes of any type are read as the number.
std::uint32_t readUpdateStatus(platform::Registry& registry);

// Deletes the value, so the next run starts from nothing; a missing key changes nothing.
void deleteUpdateStatus(platform::Registry& registry);

}  // namespace lock
