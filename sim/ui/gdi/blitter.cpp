/*
 * Combines source, destination and brush colours pixel by pixel through a raster operation. A copy
 * is first checked for missing inputs, then clipped, and each remaining destination pixel is
 * mapped back to one source pixel. When source and destination are the same canvas, the copy runs
 * again from a snapshot.
 */
#include "sim/ui/gdi/blitter.h"

#include <algorithm>
#include <vector>

namespace sim::ui::gdi {
namespace {

// A copy of a canvas, for copies within one canvas: every source pixel is read before any is
// overwritten, as when source and destination are separate.
class Snapshot final : public Canvas {
public:
    explicit Snapshot(const Canvas& from)
        : width_(from.width()),
          height_(from.height()),
          pixels_(static_cast<std::size_t>(width_) * height_) {
        for (std::int32_t y = 0; y < height_; ++y) {
            for (std::int32_t x = 0; x < width_; ++x) {
                pixels_[static_cast<std::size_t>(y) * width_ + x] = from.pixel(x, y);
            }
        }
    }
    std::int32_t width() const override { return width_; }
    std::int32_t height() const override { return height_; }
    std::uint32_t pixel(std::int32_t x, std::int32_t y) const override {
        return pixels_[static_cast<std::size_t>(y) * width_ + x];
    }
    // A snapshot is only read as a source; the override exists to satisfy Canvas.
    void setPixel(std::int32_t, std::int32_t, std::uint32_t) override {}

private:
    // Width and height must stay declared before pixels_, whose initialiser uses both.
    std::int32_t width_;
    std::int32_t height_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace

void Blitter::copy(const DrawTarget& destination, const BlitArea& to, const Canvas* source,
                   const BlitArea& from, const RasterOp& op, std::optional<std::uint32_t> brush) {
    Canvas* canvas = destination.canvas;
    if (canvas == nullptr || to.width <= 0 || to.height <= 0 || (op.usesBrush && !brush) ||
        (op.usesSource && (source == nullptr || from.width <= 0 || from.height <= 0))) {
        return;
    }
    // The snapshot is a different object, so the inner call does not come back here. Returning at
    // once also keeps the change from being counted twice.
    if (source == canvas && op.usesSource) {
        const Snapshot before(*canvas);
        copy(destination, to, &before, from, op, brush);
        return;
    }
    // The destination rectangle on the canvas, clipped.
    const std::int64_t left = std::int64_t{to.x} + destination.originX;
    // The sums are 64-bit so that a large position plus origin or size cannot overflow before
    // clipping.
    const std::int64_t top = std::int64_t{to.y} + destination.originY;
    const platform::Rect& clip = destination.clip;
    const auto x0 = static_cast<std::int32_t>(std::max<std::int64_t>(left, clip.left));
    const auto y0 = static_cast<std::int32_t>(std::max<std::int64_t>(top, clip.top));
    const auto x1 = static_cast<std::int32_t>(std::min<std::int64_t>(left + to.width, clip.right));
    const auto y1 = static_cast<std::int32_t>(std::min<std::int64_t>(top + to.height, clip.bottom));
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    // Shrinking 4 source rows to 2 takes rows (1 * 4) / 4 = 1 and (3 * 4) / 4 = 3. Offsets count
    // from the unclipped top, so clipping does not shift the picture.
    for (std::int32_t y = y0; y < y1; ++y) {
        // Centre of the destination row mapped into the source (exact for equal sizes).
        const std::int64_t sy =
            from.y + ((2 * (y - top) + 1) * from.height) / (2 * std::int64_t{to.height});
        for (std::int32_t x = x0; x < x1; ++x) {
            std::uint32_t s = 0;
            if (op.usesSource) {
                const std::int64_t sx =
                    from.x + ((2 * (x - left) + 1) * from.width) / (2 * std::int64_t{to.width});
                if (sx < 0 || sy < 0 || sx >= source->width() || sy >= source->height()) {
                    continue;
                }
                s = source->pixel(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy));
            }
            const std::uint32_t d = canvas->pixel(x, y);
            // An inverting operation can set the top byte, which the mask clears to keep
            // 0x00RRGGBB. The brush default of 0 is reached only by operations that use no brush.
            canvas->setPixel(x, y, op.apply(s, d, brush.value_or(0)) & 0xFFFFFF);
        }
    }
    // One count per copy that passes clipping, not one per pixel.
    if (destination.changes != nullptr) {
        ++*destination.changes;
    }
}

}  // namespace sim::ui::gdi
