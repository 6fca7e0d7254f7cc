#pragma once
// Program images: the files a machine starts programs from.
//
// An image is a short text file of our own: a magic line, then the program's id on the second
// line. Starting "\TalvikLock.exe" reads that file, so a program is only there when its image
// was really installed or copied; a missing, cut or foreign file does not start.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/result.h"

namespace sim::machines {

inline constexpr std::string_view kProgramImageMagic = "TALVIK-PROGRAM-IMAGE 1";
// Images are tiny; a larger file is not one.
inline constexpr std::size_t kMaxProgramImageSize = 512;

std::string makeProgramImage(std::string_view programId);
// The program id, or why the bytes are no program image.
host::Result<std::string> parseProgramImage(std::span<const std::uint8_t> bytes);

}  // namespace sim::machines
