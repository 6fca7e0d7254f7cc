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
    void setPixel(std::int32_t, std::int32_t, std::uint32_t) override {}

private:
    std::int32_t width_;
    std::int32_t height_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace

void Blitter::copy(Canvas& destination, const BlitArea& to, const Canvas* source,
                   const BlitArea& from, const RasterOp& op, std::optional<std::uint32_t> brush) {
    if (to.width <= 0 || to.height <= 0 || (op.usesBrush && !brush) ||
        (op.usesSource && (source == nullptr || from.width <= 0 || from.height <= 0))) {
        return;
    }
    if (source == &destination && op.usesSource) {
        const Snapshot before(destination);
        copy(destination, to, &before, from, op, brush);
        return;
    }
    const std::int32_t x0 = std::max(to.x, 0);
    const std::int32_t y0 = std::max(to.y, 0);
    const auto x1 = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{to.x} + to.width, destination.width()));
    const auto y1 = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{to.y} + to.height, destination.height()));
    bool whole = true;  // every pixel of the clipped rectangle written
    for (std::int32_t y = y0; y < y1; ++y) {
        // Centre of the destination row mapped into the source (exact for equal sizes).
        const std::int64_t sy = from.y + ((2 * std::int64_t{y - to.y} + 1) * from.height) /
                                             (2 * std::int64_t{to.height});
        for (std::int32_t x = x0; x < x1; ++x) {
            std::uint32_t s = 0;
            if (op.usesSource) {
                const std::int64_t sx = from.x + ((2 * std::int64_t{x - to.x} + 1) * from.width) /
                                                     (2 * std::int64_t{to.width});
                if (sx < 0 || sy < 0 || sx >= source->width() || sy >= source->height()) {
                    whole = false;
                    continue;
                }
                s = source->pixel(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy));
            }
            const std::uint32_t d = destination.pixel(x, y);
            destination.setPixel(x, y, op.apply(s, d, brush.value_or(0)) & 0xFFFFFF);
        }
    }
    if (whole && x0 < x1 && y0 < y1) {
        destination.covered(x0, y0, x1, y1);
    }
}

}  // namespace sim::ui::gdi
