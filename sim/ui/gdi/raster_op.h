#pragma once
// The raster operations copies support, each as what it does with the source, the destination
// and the destination context's brush.
#include <cstdint>

namespace sim::ui::gdi {

struct RasterOp {
    std::uint32_t code = 0;
    bool usesSource = false;
    bool usesBrush = false;
    // Colours are 0x00RRGGBB; the result is masked to 24 bits by the caller.
    std::uint32_t (*apply)(std::uint32_t source, std::uint32_t destination,
                           std::uint32_t brush) = nullptr;

    // Null for an operation the copies do not support.
    static const RasterOp* find(std::uint32_t code);
};

}  // namespace sim::ui::gdi
