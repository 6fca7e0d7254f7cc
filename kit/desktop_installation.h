#pragma once
// TalvikDesktop as installed on the PC: the program and, beside it, the update files it stages
// and the device programs it copies to the handheld; and its two language modules, which the PC
// provides as resource-only libraries.
#include <cstdint>

#include "sim/machines/machine.h"

namespace kit {

// The OS image installed beside the program: six whole 256 KiB blocks.
inline constexpr std::uint32_t kInstalledOsImageSize = 6 * 262144;

void installDesktop(sim::machines::Machine& pc);

}  // namespace kit
