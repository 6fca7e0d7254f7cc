#pragma once
// Surfaces as PNG images (8-bit RGB), in memory or as files, and back. Reading takes any PNG
// libpng can read and gives its pixels without alpha (composed onto black).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sim/ui/gdi/surface.h"

namespace sim::ui::gdi {

class PngCodec {
public:
    static bool encode(const Surface& surface, std::vector<std::uint8_t>& png, std::string& error);
    static bool decode(std::span<const std::uint8_t> png, Surface& surface, std::string& error);
    static bool writeFile(const Surface& surface, const std::string& path, std::string& error);
    static bool readFile(const std::string& path, Surface& surface, std::string& error);
};

}  // namespace sim::ui::gdi
