#pragma once
// TalvikInfoQuery as a program: its id in program images and its entry. It is copied to the
// device root and started there without a command line, and always exits with 0. It binds no
// library at load time (the device platform library is loaded at run time, when present).
#include <cstdint>

#include "platform/system.h"

namespace infoquery {

inline constexpr char kInfoQueryProgramId[] = "talvik-infoquery";

std::uint32_t infoQueryMain(platform::System& system);

}  // namespace infoquery
