#pragma once
// TalvikDesktop as a program on the PC: its id in program images, its entry and where it is
// installed. It binds the cradle link's remote API when loaded and takes the language code of
// its language module from its command line.
#include <cstdint>

#include "platform/system.h"

namespace desktop {

inline constexpr char kDesktopProgramId[] = "talvik-desktop";
// The program folder holds the program, its update files and the device programs it copies.
inline constexpr char16_t kDesktopProgramFolder[] = u"\\Program Files\\TalvikDesktop\\";
inline constexpr char16_t kDesktopImagePath[] =
    u"\\Program Files\\TalvikDesktop\\TalvikDesktop.exe";

std::uint32_t desktopMain(platform::System& system);

}  // namespace desktop
