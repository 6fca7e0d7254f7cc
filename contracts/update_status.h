#pragma once
// The device's update-status value, through which TalvikDesktop tells the lock screen how far
// the staging has come: 1, 2, 3, ... while the OS image is copied, then one of the two ends.
// Absent (or 0) means nothing was staged yet.
#include <cstdint>

namespace contracts {

// The OS image, the last file staged, was copied completely: every staged file is on the card.
inline constexpr std::uint32_t StatusComplete = 500;
// The update failed; the lock screen ends.
inline constexpr std::uint32_t StatusFailed = 1000;

// A double word under the device's HKEY_LOCAL_MACHINE "Software\Veltra".
inline constexpr char16_t kDesktopUpdateValue[] = u"DesktopUpdate";

}  // namespace contracts
