#pragma once
// A bitmap as GDI holds it: its own depth (1, 4 or 8 bits with a palette, or 16, 24 or 32 bits
// of colour), rows kept from the top, each padded to 4 bytes. Drawing into a palette bitmap
// takes the nearest palette colour; a pixel index beyond the palette reads as black.
#include <cstdint>
#include <vector>

#include "platform/resources.h"
#include "sim/ui/gdi/canvas.h"

namespace sim::ui::gdi {

class GdiBitmap final : public Canvas {
public:
    // A bitmap filled with palette index 0 (or black).
    GdiBitmap(std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel,
              std::vector<std::uint32_t> palette = {});
    // A copy of a bitmap resource, so drawing into it never touches the program's tables.
    static GdiBitmap fromResource(const platform::BitmapResource& resource);
    // The 1 x 1 black-and-white bitmap every memory context starts with.
    static GdiBitmap monochrome(std::int32_t width, std::int32_t height);

    std::int32_t width() const override { return width_; }
    std::int32_t height() const override { return height_; }
    std::uint32_t pixel(std::int32_t x, std::int32_t y) const override;
    void setPixel(std::int32_t x, std::int32_t y, std::uint32_t rgb) override;

    std::uint16_t bitsPerPixel() const { return bits_; }
    std::uint32_t stride() const { return stride_; }
    const std::vector<std::uint32_t>& palette() const { return palette_; }

private:
    std::uint8_t nearestIndex(std::uint32_t rgb);

    std::int32_t width_;
    std::int32_t height_;
    std::uint16_t bits_;
    std::uint32_t stride_;
    std::vector<std::uint32_t> palette_;
    std::vector<std::uint8_t> rows_;
    // The last colour looked up in the palette, since copies repeat colours run after run.
    std::uint32_t lastColour_ = 0xFFFFFFFFu;
    std::uint8_t lastIndex_ = 0;
};

}  // namespace sim::ui::gdi
