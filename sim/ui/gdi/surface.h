#pragma once
// The pixels of one top-level window's client area, which it and every control in it draw
// into, or of the whole screen. Pixels are 0x00RRGGBB, row by row from the top; a resize keeps
// what still fits at its place and fills the rest with the fill colour.
#include <cstdint>
#include <span>
#include <vector>

#include "sim/ui/gdi/canvas.h"

namespace sim::ui::gdi {

class Surface final : public Canvas {
public:
    static constexpr std::uint32_t kWhite = 0xFFFFFF;

    Surface() = default;
    Surface(std::int32_t width, std::int32_t height, std::uint32_t fill = kWhite);

    std::int32_t width() const override { return width_; }
    std::int32_t height() const override { return height_; }
    std::uint32_t pixel(std::int32_t x, std::int32_t y) const override {
        return pixels_[static_cast<std::size_t>(y) * width_ + x];
    }
    void setPixel(std::int32_t x, std::int32_t y, std::uint32_t rgb) override {
        pixels_[static_cast<std::size_t>(y) * width_ + x] = rgb & 0xFFFFFF;
    }
    void fillRow(std::int32_t x0, std::int32_t x1, std::int32_t y, std::uint32_t rgb) override;

    void resize(std::int32_t width, std::int32_t height, std::uint32_t fill = kWhite);
    // Clipped to the surface; right and bottom edges excluded.
    void fill(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
              std::uint32_t rgb);
    std::span<const std::uint32_t> pixels() const { return pixels_; }
    std::span<std::uint32_t> row(std::int32_t y) {
        return {pixels_.data() + static_cast<std::size_t>(y) * width_,
                static_cast<std::size_t>(width_)};
    }
    std::span<const std::uint32_t> row(std::int32_t y) const {
        return {pixels_.data() + static_cast<std::size_t>(y) * width_,
                static_cast<std::size_t>(width_)};
    }

private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace sim::ui::gdi
