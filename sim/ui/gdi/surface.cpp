/*
 * Keeps a window's or screen's pixels in one row-major vector, with y * width + x as the index.
 * The constructor is a resize from nothing; fill clips a rectangle and passes each row to fillRow,
 * which trusts its bounds.
 */
#include "sim/ui/gdi/surface.h"

#include <algorithm>

namespace sim::ui::gdi {

Surface::Surface(std::int32_t width, std::int32_t height, std::uint32_t fill) {
    resize(width, height, fill);
}

// Negative sizes count as 0. The old rows are copied while width_ still holds the old stride, so
// the members change only afterwards.
void Surface::resize(std::int32_t width, std::int32_t height, std::uint32_t fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<std::uint32_t> next(static_cast<std::size_t>(width) * height, fill & 0xFFFFFF);
    const std::int32_t keepWidth = std::min(width, width_);
    const std::int32_t keepHeight = std::min(height, height_);
    for (std::int32_t y = 0; y < keepHeight; ++y) {
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, keepWidth,
                    next.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
}

void Surface::fill(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                   std::uint32_t rgb) {
    const std::int32_t x0 = std::max(left, 0);
    const std::int32_t y0 = std::max(top, 0);
    const std::int32_t x1 = std::min(right, width_);
    const std::int32_t y1 = std::min(bottom, height_);
    for (std::int32_t y = y0; y < y1; ++y) {
        // An empty or reversed span must not reach std::fill, which needs its start not past its
        // end.
        if (x0 < x1) {
            fillRow(x0, x1, y, rgb);
        }
    }
}

// No clipping here: callers keep 0 <= x0 <= x1 <= width and y inside the surface.
void Surface::fillRow(std::int32_t x0, std::int32_t x1, std::int32_t y, std::uint32_t rgb) {
    std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x0,
              pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x1, rgb & 0xFFFFFF);
}

}  // namespace sim::ui::gdi
