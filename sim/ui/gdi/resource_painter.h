#pragma once
// Draws bitmap and icon resources straight onto a canvas or a draw target, for statics that
// show a picture (no drawing context involved).
#include <cstdint>

#include "platform/resources.h"
#include "sim/ui/gdi/canvas.h"
#include "sim/ui/gdi/draw_target.h"

namespace sim::ui::gdi {

class ResourcePainter {
public:
    // The whole bitmap with its top-left corner at (x, y), clipped to the canvas.
    static void drawBitmap(Canvas& canvas, const platform::BitmapResource& bitmap, std::int32_t x,
                           std::int32_t y);
    // The image of the icon nearest in size to width x height (the largest not larger, else
    // the smallest); null for an icon without images.
    static const platform::IconImage* pickImage(const platform::IconResource& icon,
                                                std::int32_t width, std::int32_t height);
    // An icon image whose bytes are an uncompressed 24- or 32-bit DIB with its mask; pixels
    // whose mask bit is set stay as they were. False for any other image (a PNG image, a
    // palette image, damaged bytes), which is left undrawn.
    static bool drawIcon(Canvas& canvas, const platform::IconImage& image, std::int32_t x,
                         std::int32_t y);
    static bool drawIcon(const DrawTarget& target, const platform::IconImage& image,
                         std::int32_t x, std::int32_t y);
};

}  // namespace sim::ui::gdi
