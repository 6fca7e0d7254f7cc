#pragma once
// Bit-block and stretched copies onto a draw target. The destination rectangle (in the target's
// own coordinates) is clipped to the target; a destination pixel whose source pixel lies outside
// the source stays as it was. Stretching picks the source pixel under the centre of each
// destination pixel.
#include <cstdint>
#include <optional>

#include "sim/ui/gdi/canvas.h"
#include "sim/ui/gdi/draw_target.h"
#include "sim/ui/gdi/raster_op.h"

namespace sim::ui::gdi {

struct BlitArea {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class Blitter {
public:
    // `source` may be null for operations that take none; `brush` is the destination context's
    // brush colour, or nothing for the hollow brush (then brush operations draw nothing).
    static void copy(const DrawTarget& destination, const BlitArea& to, const Canvas* source,
                     const BlitArea& from, const RasterOp& op, std::optional<std::uint32_t> brush);
};

}  // namespace sim::ui::gdi
