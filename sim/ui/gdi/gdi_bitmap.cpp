/*
 * Stores pixels in packed rows of 1 to 32 bits and translates between them and 0xRRGGBB colours,
 * so callers draw without knowing the depth. Reading a palette depth looks the stored index up;
 * writing one searches the palette for the nearest colour and remembers the last answer.
 * Coordinates must lie inside the bitmap, for reading and writing alike.
 */
#include "sim/ui/gdi/gdi_bitmap.h"

#include <algorithm>
#include <cstdlib>

namespace sim::ui::gdi {
namespace {

// Rounds a row's bits up to whole 32-bit units: 33 pixels of 1 bit give (33 + 31) / 32 * 4 = 8
// bytes, and 5 pixels of 24 bits give 16.
std::uint32_t strideOf(std::int32_t width, std::uint16_t bits) {
    return (static_cast<std::uint32_t>(width) * bits + 31) / 32 * 4;
}

// Sums the squared differences of the three colour bytes; the top byte is not compared. The
// largest sum, 3 * 255 * 255 = 195075, fits an int.
int distance(std::uint32_t a, std::uint32_t b) {
    int total = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        total += d * d;
    }
    return total;
}

}  // namespace

// rows_ is sized from stride_, so the class must go on declaring stride_ before rows_.
GdiBitmap::GdiBitmap(std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel,
                     std::vector<std::uint32_t> palette)
    : width_(width),
      height_(height),
      bits_(bitsPerPixel),
      stride_(strideOf(width, bitsPerPixel)),
      palette_(std::move(palette)),
      rows_(static_cast<std::size_t>(stride_) * height, 0) {}

GdiBitmap GdiBitmap::fromResource(const platform::BitmapResource& resource) {
    GdiBitmap bitmap(resource.width, resource.height, resource.bitsPerPixel,
                     std::vector<std::uint32_t>(resource.palette.begin(), resource.palette.end()));
    for (std::int32_t y = 0; y < resource.height; ++y) {
        // A bottom-up resource of height 3 gives its stored row 2 for y = 0.
        const std::int32_t stored = resource.topDown ? y : resource.height - 1 - y;
        std::copy_n(resource.pixels.begin() + static_cast<std::ptrdiff_t>(stored) * resource.stride,
                    bitmap.stride_,
                    bitmap.rows_.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.stride_);
    }
    return bitmap;
}

GdiBitmap GdiBitmap::monochrome(std::int32_t width, std::int32_t height) {
    return GdiBitmap(width, height, 1, {0x000000, 0xFFFFFF});
}

std::uint32_t GdiBitmap::pixel(std::int32_t x, std::int32_t y) const {
    const std::uint8_t* row = rows_.data() + static_cast<std::size_t>(y) * stride_;
    std::uint32_t index = 0;
    switch (bits_) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
            index = (row[x / 8] >> (7 - x % 8)) & 1;
            break;
        case 4:
            index = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF;
            break;
        case 8:
            index = row[x];
            break;
        case 16: {
            // Five bits each of red, green and blue, widened to eight.
            const std::uint32_t v = row[2 * x] | row[2 * x + 1] << 8;
            const std::uint32_t r = (v >> 10) & 0x1F;
            const std::uint32_t g = (v >> 5) & 0x1F;
            const std::uint32_t b = v & 0x1F;
            // Repeating the top bits below widens 31 to 255 and 16 to 132; a plain shift would
            // stop at 248.
            return (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
        }
        case 24:
            return std::uint32_t{row[3 * x + 2]} << 16 | std::uint32_t{row[3 * x + 1]} << 8 |
                   row[3 * x];
        default:  // 32
            return std::uint32_t{row[4 * x + 2]} << 16 | std::uint32_t{row[4 * x + 1]} << 8 |
                   row[4 * x];
    }
    return index < palette_.size() ? palette_[index] : 0;
}

std::uint8_t GdiBitmap::nearestIndex(std::uint32_t rgb) {
    // The starting value 0xFFFFFFFF never matches, because setPixel passes only 24-bit colours.
    if (rgb == lastColour_) {
        return lastIndex_;
    }
    std::uint8_t best = 0;
    int bestDistance = distance(rgb, palette_.empty() ? 0 : palette_[0]);
    // An exact match ends the search, and on a tie the lower index stays.
    for (std::size_t i = 1; i < palette_.size() && bestDistance > 0; ++i) {
        const int d = distance(rgb, palette_[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<std::uint8_t>(i);
        }
    }
    lastColour_ = rgb;
    lastIndex_ = best;
    return best;
}

void GdiBitmap::setPixel(std::int32_t x, std::int32_t y, std::uint32_t rgb) {
    std::uint8_t* row = rows_.data() + static_cast<std::size_t>(y) * stride_;
    rgb &= 0xFFFFFF;
    switch (bits_) {
        case 1: {
            const auto mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
            // With a black and white palette, 0x808080 sets the bit: its distance is 48387 to
            // white and 49152 to black.
            row[x / 8] = nearestIndex(rgb) != 0 ? (row[x / 8] | mask) : (row[x / 8] & ~mask);
            break;
        }
        case 4: {
            const int shift = x % 2 == 0 ? 4 : 0;
            row[x / 2] = static_cast<std::uint8_t>((row[x / 2] & ~(0xF << shift)) |
                                                   nearestIndex(rgb) << shift);
            break;
        }
        case 8:
            row[x] = nearestIndex(rgb);
            break;
        case 16: {
            // Keeps the top five bits of each colour, so 0xFF becomes 31 and anything below 8
            // becomes 0.
            const std::uint32_t v =
                ((rgb >> 19) & 0x1F) << 10 | ((rgb >> 11) & 0x1F) << 5 | ((rgb >> 3) & 0x1F);
            row[2 * x] = static_cast<std::uint8_t>(v);
            row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
            break;
        }
        case 24:
        case 32: {
            // At 32 bits the fourth byte of the pixel is left as it was.
            const int size = bits_ / 8;
            row[size * x] = static_cast<std::uint8_t>(rgb);
            row[size * x + 1] = static_cast<std::uint8_t>(rgb >> 8);
            row[size * x + 2] = static_cast<std::uint8_t>(rgb >> 16);
            break;
        }
        default:
            break;
    }
}

}  // namespace sim::ui::gdi
