#pragma once
// Codewick as a program: its id in program images, where the handheld keeps its image, and its
// entry. It binds the device platform library when it is loaded.
#include <cstdint>

#include "platform/system.h"

namespace codewick::shell {

inline constexpr char kCodewickProgramId[] = "talvik-codewick";
inline constexpr char16_t kCodewickImagePath[] = u"\\Program Files\\Codewick\\Codewick.exe";
// The named event that asks a running Codewick to power down and exit, as "Power Down Barcode
// and Exit" does.
inline constexpr char16_t kCodewickExitEventName[] = u"CodewickExit";

std::uint32_t codewickMain(platform::System& system);

}  // namespace codewick::shell
