#pragma once
// Something drawing lands on: a window's surface or a bitmap. Colours here are 0x00RRGGBB (the
// order of PNG and of palettes), not the platform's 0x00BBGGRR.
#include <cstdint>

namespace sim::ui::gdi {

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual std::int32_t width() const = 0;
    virtual std::int32_t height() const = 0;
    // Both take coordinates inside the canvas; callers clip first.
    virtual std::uint32_t pixel(std::int32_t x, std::int32_t y) const = 0;
    virtual void setPixel(std::int32_t x, std::int32_t y, std::uint32_t rgb) = 0;
    // Pixels [x0, x1) of row y, all in the canvas.
    virtual void fillRow(std::int32_t x0, std::int32_t x1, std::int32_t y, std::uint32_t rgb) {
        for (std::int32_t x = x0; x < x1; ++x) {
            setPixel(x, y, rgb);
        }
    }

    bool contains(std::int32_t x, std::int32_t y) const {
        return x >= 0 && y >= 0 && x < width() && y < height();
    }
};

}  // namespace sim::ui::gdi
