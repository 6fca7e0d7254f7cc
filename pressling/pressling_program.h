#pragma once
// Pressling as a program: its id in program images and its entry. The keyboard driver starts it,
// as "\Windows\Pressling.exe", when the scan button is pressed; it only signals Codewick's scan
// thread through the named event "PresslingEvent" and ends at once. It has no window, reads no
// arguments, keeps no state, reports nothing and always exits with 0.
#include <cstdint>

#include "platform/system.h"

namespace pressling {

inline constexpr char kPresslingProgramId[] = "talvik-pressling";
inline constexpr char16_t kPresslingImagePath[] = u"\\Windows\\Pressling.exe";

std::uint32_t presslingMain(platform::System& system);

}  // namespace pressling
