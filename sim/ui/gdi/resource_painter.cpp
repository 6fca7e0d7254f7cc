/*
 * Puts picture resources onto a canvas in two ways. Bitmaps are wrapped as a GdiBitmap and go
 * through the blitter with a plain copy, while icon images are parsed here from their DIB bytes
 * and set pixel by pixel. For icons, pickImage chooses the image and drawIcon then draws it; the
 * choice can be null, so it must be checked before it is passed on by reference.
 */
#include "sim/ui/gdi/resource_painter.h"

#include "platform/gdi.h"
#include "sim/ui/gdi/blitter.h"
#include "sim/ui/gdi/gdi_bitmap.h"

namespace sim::ui::gdi {
namespace {

std::uint32_t read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t read16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

void ResourcePainter::drawBitmap(Canvas& canvas, const platform::BitmapResource& bitmap,
                                 std::int32_t x, std::int32_t y) {
    // A bitmap with fewer bytes than its stride and height call for is silently not drawn.
    if (bitmap.pixels.size() < std::size_t{bitmap.stride} * bitmap.height) {
        return;
    }
    const GdiBitmap source = GdiBitmap::fromResource(bitmap);
    Blitter::copy(DrawTarget::whole(canvas), {x, y, bitmap.width, bitmap.height}, &source,
                  {0, 0, bitmap.width, bitmap.height}, *RasterOp::find(platform::kSrcCopy), {});
}

const platform::IconImage* ResourcePainter::pickImage(const platform::IconResource& icon,
                                                      std::int32_t width, std::int32_t height) {
    const platform::IconImage* best = nullptr;
    const platform::IconImage* smallest = nullptr;
    // Sizes are ranked by width alone, and the first of equal widths wins. With widths 16, 32 and
    // 48 of square images, a request for 32 x 32 picks 32, and one for 8 x 8 falls back to 16.
    for (const platform::IconImage& image : icon.images) {
        if (smallest == nullptr || image.width < smallest->width) {
            smallest = &image;
        }
        const bool fits = image.width <= width && image.height <= height;
        if (fits && (best == nullptr || image.width > best->width)) {
            best = &image;
        }
    }
    return best != nullptr ? best : smallest;
}

bool ResourcePainter::drawIcon(Canvas& canvas, const platform::IconImage& image, std::int32_t x,
                               std::int32_t y) {
    return drawIcon(DrawTarget::whole(canvas), image, x, y);
}

bool ResourcePainter::drawIcon(const DrawTarget& target, const platform::IconImage& image,
                               std::int32_t x, std::int32_t y) {
    if (target.canvas == nullptr) {
        return false;
    }
    Canvas& canvas = *target.canvas;
    const platform::Rect& clip = target.clip;
    // The position is relative to the target's origin, but the clip is compared in canvas
    // coordinates, so the origin is added first.
    x += target.originX;
    y += target.originY;
    const std::span<const std::uint8_t> dib = image.data;
    if (dib.size() < 40 || read32(dib, 0) < 40 || read32(dib, 16) != 0) {
        return false;  // not an uncompressed DIB (a PNG image starts differently)
    }
    const auto width = static_cast<std::int32_t>(read32(dib, 4));
    // The stored height counts the colour rows and the mask rows together, so a 32-pixel icon says
    // 64 and an odd value is refused.
    const auto doubled = static_cast<std::int32_t>(read32(dib, 8));
    const std::uint16_t bits = read16(dib, 14);
    if (width <= 0 || width > 256 || doubled <= 0 || doubled > 512 || doubled % 2 != 0 ||
        (bits != 24 && bits != 32)) {
        return false;
    }
    const std::int32_t height = doubled / 2;
    // Rows are padded to four bytes: 17 pixels of 24 bits are 408 bits, so 52 bytes, and their
    // mask row takes 4.
    const std::size_t colourStride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    const std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    // The colours start right after the header, whose own size field gives the offset; the mask
    // follows the last colour row.
    const std::size_t colours = read32(dib, 0);
    const std::size_t masks = colours + colourStride * height;
    // This check covers the last mask row, so the reads in the loop need no checks of their own.
    if (dib.size() < masks + maskStride * height) {
        return false;
    }
    const std::size_t bytesPerPixel = bits / 8;
    for (std::int32_t row = 0; row < height; ++row) {
        // With y = 0 and a height of 32, stored row 0 lands on canvas row 31.
        const std::int32_t ty = y + height - 1 - row;  // rows are stored bottom-up
        for (std::int32_t col = 0; col < width; ++col) {
            const std::int32_t tx = x + col;
            const bool transparent = (dib[masks + row * maskStride + col / 8] >> (7 - col % 8)) & 1;
            // Surface::setPixel does not check its coordinates, so the clip has to lie within the
            // canvas.
            if (transparent || tx < clip.left || ty < clip.top || tx >= clip.right ||
                ty >= clip.bottom) {
                continue;
            }
            // Bytes are stored blue, green, red; the fourth byte of a 32-bit pixel is not read.
            const std::size_t at = colours + row * colourStride + col * bytesPerPixel;
            canvas.setPixel(
                tx, ty,
                std::uint32_t{dib[at + 2]} << 16 | std::uint32_t{dib[at + 1]} << 8 | dib[at]);
        }
    }
    // Counts one change per icon, even if the clip or the mask left no pixel to set.
    if (target.changes != nullptr) {
        ++*target.changes;
    }
    return true;
}

}  // namespace sim::ui::gdi
