#pragma once
// Surfaces as PNG images (8-bit RGB), in memory or as files, and back. Reading takes any PNG
// libpng can read and gives its pixels without alpha (composed onto black).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/result.h"
#include "sim/ui/gdi/surface.h"

namespace sim::ui::gdi {

class PngCodec {
public:
    static host::Result<std::vector<std::uint8_t>> encode(const Surface& surface);
    static host::Result<Surface> decode(std::span<const std::uint8_t> png);
    static host::Result<void> writeFile(const Surface& surface, const std::string& path);
    static host::Result<Surface> readFile(const std::string& path);
};

}  // namespace sim::ui::gdi
