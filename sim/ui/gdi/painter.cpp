/*
 * Puts rectangles, anti-aliased shapes, text and images on the canvas of one draw target. Callers
 * give their own coordinates; the target's origin shifts them to canvas coordinates, and its clip
 * then decides which pixels are written. Solid areas go through fill, while curved and slanted
 * shapes are sampled and pass pixel by pixel through blend, so those two do the clipping for them.
 * Text is laid out first, then its glyph coverage is mixed straight into the canvas. Bitmaps and
 * icons hand the target on to the blitter and the resource painter.
 */
#include "sim/ui/gdi/painter.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/gdi.h"
#include "sim/ui/gdi/blitter.h"
#include "sim/ui/gdi/gdi_bitmap.h"
#include "sim/ui/gdi/resource_painter.h"
#include "sim/ui/gdi/text_codes.h"

namespace sim::ui::gdi {

namespace {

constexpr int kSamples = 4;  // per side of a pixel, for anti-aliased shapes
// The least glyph coverage, of 255, that counts as ink when text measures what was cut off;
// fainter edge pixels are drawn but not counted.
constexpr std::uint8_t kInk = 128;

// Right and bottom are exclusive: a rectangle from 0 to 10 holds 9 but not 10, and an empty one
// holds nothing.
bool inside(const platform::Rect& r, std::int32_t x, std::int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Nonzero winding of the point in the polygon.
bool inPolygon(std::span<const PointF> p, double x, double y) {
    int winding = 0;
    // j trails i and starts at the last point, so the closing edge is tested without repeating the
    // first point.
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const PointF& a = p[j];
        const PointF& b = p[i];
        // Each edge takes in one end's y and leaves out the other's, so a vertex shared by two
        // edges is not counted twice. For the square (0,0), (4,0), (4,4), (0,4) and the point
        // (2,2), only the edge at x = 4 counts, giving a winding of 1.
        if (a.y <= y) {
            if (b.y > y && (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y) > 0) {
                ++winding;
            }
        } else if (b.y <= y && (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y) < 0) {
            --winding;
        }
    }
    return winding != 0;
}

}  // namespace

std::uint32_t mixColours(std::uint32_t from, std::uint32_t to, std::uint32_t alpha) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t a = (from >> shift) & 0xFF;
        const std::uint32_t b = (to >> shift) & 0xFF;
        // Adding 127 rounds to nearest, and alpha 0 or 255 gives back exactly `from` or `to`.
        // Mixing 0 to 100 at alpha 128 gives (12800 + 127) / 255 = 50. Alpha must not exceed 255,
        // or the unsigned 255 - alpha wraps.
        out |= ((b * alpha + a * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

void Painter::changed() {
    if (t_.changes != nullptr) {
        ++*t_.changes;
    }
}

void Painter::fill(const platform::Rect& r, std::uint32_t rgb) {
    if (!drawable()) {
        return;
    }
    // Shifted before it is cut, because the clip is in canvas coordinates. The rows below then
    // need no bounds test of their own, and a fill that is clipped away entirely leaves the change
    // counter alone.
    const platform::Rect on = intersect(offsetRect(r, t_.originX, t_.originY), t_.clip);
    if (isEmpty(on)) {
        return;
    }
    for (std::int32_t y = on.top; y < on.bottom; ++y) {
        t_.canvas->fillRow(on.left, on.right, y, rgb);
    }
    changed();
}

void Painter::frame(const platform::Rect& r, std::uint32_t rgb, std::int32_t width) {
    fill({r.left, r.top, r.right, r.top + width}, rgb);
    fill({r.left, r.bottom - width, r.right, r.bottom}, rgb);
    // The sides run only between the top and bottom strips: a 10 x 6 frame of width 1 has sides
    // over rows 1 to 4.
    fill({r.left, r.top + width, r.left + width, r.bottom - width}, rgb);
    fill({r.right - width, r.top + width, r.right, r.bottom - width}, rgb);
}

void Painter::blend(std::int32_t x, std::int32_t y, std::uint32_t rgb, std::uint32_t alpha) {
    const std::int32_t cx = x + t_.originX;
    const std::int32_t cy = y + t_.originY;
    if (alpha == 0 || t_.canvas == nullptr || !inside(t_.clip, cx, cy)) {
        return;
    }
    // Full alpha skips reading the old pixel. The counter moves once for each pixel blended, so it
    // shows that something changed, not how many shapes were drawn.
    t_.canvas->setPixel(cx, cy, alpha >= 255 ? rgb : mixColours(t_.canvas->pixel(cx, cy), rgb, alpha));
    changed();
}

void Painter::gradient(const platform::Rect& r, std::uint32_t from, std::uint32_t to,
                       bool vertical) {
    // Dividing by size - 1 lets the last row or column reach `to` exactly: five rows get alphas 0,
    // 63, 127, 191 and 255. The minimum of 1 avoids dividing by zero for a single row, which is
    // painted in `from`.
    const std::int32_t span = std::max(1, (vertical ? r.height() : r.width()) - 1);
    if (vertical) {
        for (std::int32_t y = r.top; y < r.bottom; ++y) {
            fill({r.left, y, r.right, y + 1},
                 mixColours(from, to, static_cast<std::uint32_t>((y - r.top) * 255 / span)));
        }
    } else {
        for (std::int32_t x = r.left; x < r.right; ++x) {
            fill({x, r.top, x + 1, r.bottom},
                 mixColours(from, to, static_cast<std::uint32_t>((x - r.left) * 255 / span)));
        }
    }
}

template <typename Inside>
void Painter::fillShape(double left, double top, double right, double bottom, std::uint32_t rgb,
                        Inside isInside) {
    // Rounded outwards to whole pixels, so that partly covered edge pixels are sampled too.
    const auto x0 = static_cast<std::int32_t>(std::floor(left));
    const auto y0 = static_cast<std::int32_t>(std::floor(top));
    const auto x1 = static_cast<std::int32_t>(std::ceil(right));
    const auto y1 = static_cast<std::int32_t>(std::ceil(bottom));
    for (std::int32_t y = y0; y < y1; ++y) {
        for (std::int32_t x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of the sub-squares, at 1/8, 3/8, 5/8 and 7/8 of
                    // the pixel. With 8 of the 16 inside, the alpha is 8 * 255 / 16 = 127.
                    hits += isInside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) ? 1 : 0;
                }
            }
            if (hits > 0) {
                blend(x, y, rgb, static_cast<std::uint32_t>(hits * 255 / (kSamples * kSamples)));
            }
        }
    }
}

void Painter::fillPolygon(std::span<const PointF> points, std::uint32_t rgb) {
    // Fewer than three points enclose no area, and this also guards the reads of points[0] below.
    if (points.size() < 3 || !drawable()) {
        return;
    }
    double left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const PointF& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    fillShape(left, top, right, bottom, rgb,
              [&](double x, double y) { return inPolygon(points, x, y); });
}

void Painter::polyline(std::span<const PointF> points, double width, std::uint32_t rgb) {
    const double half = width / 2;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const PointF a = points[i - 1];
        const PointF b = points[i];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        // Two equal points give no direction, and dividing by their distance would fail. A line
        // made only of equal points therefore draws nothing.
        if (length <= 0) {
            continue;
        }
        // The segment as a quadrilateral, lengthened by half the width at both ends so joints
        // close.
        const double ux = dx / length * half;
        const double uy = dy / length * half;
        // (ux, uy) runs along the segment and (-uy, ux) across it, both half the width long. From
        // (0,0) to (10,0) with width 2, the corners are (-1,1), (11,1), (11,-1) and (-1,-1).
        const PointF quad[] = {{a.x - ux - uy, a.y - uy + ux},
                               {b.x + ux - uy, b.y + uy + ux},
                               {b.x + ux + uy, b.y + uy - ux},
                               {a.x - ux + uy, a.y - uy - ux}};
        fillPolygon(quad, rgb);
    }
}

void Painter::fillEllipse(const platform::Rect& r, std::uint32_t rgb) {
    const double cx = (r.left + r.right) / 2.0;
    const double cy = (r.top + r.bottom) / 2.0;
    const double rx = r.width() / 2.0;
    const double ry = r.height() / 2.0;
    if (rx <= 0 || ry <= 0 || !drawable()) {
        return;
    }
    fillShape(r.left, r.top, r.right, r.bottom, rgb, [&](double x, double y) {
        const double u = (x - cx) / rx;
        const double v = (y - cy) / ry;
        return u * u + v * v <= 1.0;
    });
}

void Painter::frameEllipse(const platform::Rect& r, double width, std::uint32_t rgb) {
    const double cx = (r.left + r.right) / 2.0;
    const double cy = (r.top + r.bottom) / 2.0;
    const double rx = r.width() / 2.0;
    const double ry = r.height() / 2.0;
    // The inner radii must stay above zero, as they are divisors below; an ellipse too small for
    // its ring draws nothing.
    if (rx <= width || ry <= width || !drawable()) {
        return;
    }
    fillShape(r.left, r.top, r.right, r.bottom, rgb, [&](double x, double y) {
        const double u = (x - cx) / rx;
        const double v = (y - cy) / ry;
        const double iu = (x - cx) / (rx - width);
        const double iv = (y - cy) / (ry - width);
        return u * u + v * v <= 1.0 && iu * iu + iv * iv > 1.0;
    });
}

void Painter::fillRoundRect(const platform::Rect& r, double radius, std::uint32_t rgb) {
    if (!drawable() || isEmpty(r)) {
        return;
    }
    // Limited to half the shorter side, so radius 20 on a 30 x 10 rectangle becomes 5. The clamps
    // below rely on this, since their lower limit must not pass the upper one.
    const double rad = std::min({radius, r.width() / 2.0, r.height() / 2.0});
    const auto corner = static_cast<std::int32_t>(std::ceil(rad));
    if (corner <= 0) {
        fill(r, rgb);
        return;
    }
    // Solid bands where no corner is; only the four corner squares are sampled.
    fill({r.left, r.top + corner, r.right, r.bottom - corner}, rgb);
    fill({r.left + corner, r.top, r.right - corner, r.top + corner}, rgb);
    fill({r.left + corner, r.bottom - corner, r.right - corner, r.bottom}, rgb);
    // Finds the nearest point of the rectangle shrunk by `rad` and tests the distance to it, so
    // one test serves all four corners.
    const auto inside = [&](double x, double y) {
        const double nx = std::clamp(x, r.left + rad, r.right - rad);
        const double ny = std::clamp(y, r.top + rad, r.bottom - rad);
        return (x - nx) * (x - nx) + (y - ny) * (y - ny) <= rad * rad;
    };
    const std::int32_t xs[] = {r.left, r.right - corner};
    const std::int32_t ys[] = {r.top, r.bottom - corner};
    for (std::int32_t y0 : ys) {
        for (std::int32_t x0 : xs) {
            fillShape(x0, y0, x0 + corner, y0 + corner, rgb, inside);
        }
    }
}

Painter::DrawnText Painter::drawText(const RealFont& font, std::u16string_view text,
                                     const platform::Rect& box, std::uint32_t format,
                                     std::uint32_t rgb, std::optional<std::uint32_t> background) {
    DrawnText drawn{layoutText(font, text, box, format), 0, {}};
    // Measuring only: the layout is returned with no ink, and the canvas is not touched.
    if ((format & platform::kDtCalcRect) != 0) {
        return drawn;
    }
    // A copy carries the narrowed limits, so this painter's own target stays as it was. The clip
    // limits what is drawn and the bounds what counts as cut off, so both are narrowed to the box.
    Painter clipped(t_);
    if ((format & platform::kDtNoClip) == 0) {
        const platform::Rect onCanvas = offsetRect(box, t_.originX, t_.originY);
        clipped.t_.clip = intersect(t_.clip, onCanvas);
        clipped.t_.bounds = intersect(t_.bounds, onCanvas);
    }
    const Ink ink = clipped.text(font, drawn.layout, rgb, background);
    drawn.clippedInk = ink.clipped;
    drawn.ink = ink.box;
    return drawn;
}

Painter::Ink Painter::text(const RealFont& font, const TextLayout& layout, std::uint32_t rgb,
                           std::optional<std::uint32_t> background) {
    Ink ink;
    if (t_.canvas == nullptr) {
        return ink;
    }
    const FontMetrics& m = font.metrics();
    std::int32_t clipped = 0;
    // Starts inside out, so the first ink pixel sets all four sides; if no ink is found it stays
    // that way and the returned box keeps its default.
    platform::Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const TextLine& line : layout.lines) {
        if (background) {
            fill({line.x, line.y, line.x + line.width, line.y + layout.lineHeight}, *background);
        }
        const std::int32_t baseline = line.y + m.ascent;
        for (std::size_t i = 0; i < line.text.size();) {
            // The pen position must be read before nextCodePoint, which moves i past the
            // character, one or two UTF-16 units.
            const std::int32_t penX = line.x + line.positions[i];
            const char32_t c = nextCodePoint(line.text, i);
            if (c < 0x20) {
                continue;  // tabs and the like take room but draw nothing
            }
            const Glyph& g = font.glyph(c);
            const std::int32_t gx = t_.originX + penX + g.left;
            const std::int32_t gy = t_.originY + baseline - g.top;
            for (std::int32_t row = 0; row < g.rows; ++row) {
                for (std::int32_t col = 0; col < g.width; ++col) {
                    const std::uint8_t cover =
                        g.coverage[static_cast<std::size_t>(row) * g.width + col];
                    if (cover == 0) {
                        continue;
                    }
                    const std::int32_t x = gx + col;
                    const std::int32_t y = gy + row;
                    if (cover >= kInk) {
                        // Tested against the bounds, not the clip: ink hidden by the clip but
                        // within the bounds is not reported as cut off.
                        clipped += inside(t_.bounds, x, y) ? 0 : 1;
                        box = {std::min(box.left, x), std::min(box.top, y),
                               std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
                    }
                    if (inside(t_.clip, x, y)) {
                        t_.canvas->setPixel(x, y, mixColours(t_.canvas->pixel(x, y), rgb, cover));
                    }
                }
            }
        }
        const std::int32_t under = baseline + m.underlineOffset;
        if (m.underline) {
            fill({line.x, under, line.x + line.width, under + m.lineThickness}, rgb);
        } else {
            // Single underlined characters matter only when the font does not already underline
            // the whole line. `next` is a scratch index, since nextCodePoint advances the one it
            // is given.
            for (std::size_t at : line.underlined) {
                std::size_t next = at;
                const std::int32_t x = line.x + line.positions[at];
                fill({x, under, x + font.advance(nextCodePoint(line.text, next)),
                      under + m.lineThickness},
                     rgb);
            }
        }
        if (m.strikeOut) {
            const std::int32_t strike = baseline - m.strikeOffset;
            fill({line.x, strike, line.x + line.width, strike + m.lineThickness}, rgb);
        }
    }
    // Glyph pixels bypass blend, so they are counted here, once for the whole text.
    changed();
    ink.clipped = clipped;
    if (box.left < box.right) {
        ink.box = offsetRect(box, -t_.originX, -t_.originY);
    }
    return ink;
}

void Painter::bitmap(const platform::BitmapResource& resource, std::int32_t x, std::int32_t y) {
    // Widened to size_t before multiplying, so a large bitmap cannot wrap the product. Data
    // shorter than its rows need draws nothing.
    if (resource.pixels.size() < std::size_t{resource.stride} * resource.height) {
        return;
    }
    const GdiBitmap source = GdiBitmap::fromResource(resource);
    bitmap(source, {0, 0, resource.width, resource.height},
           {x, y, x + resource.width, y + resource.height});
}

void Painter::bitmap(const Canvas& source, const platform::Rect& from, const platform::Rect& to) {
    Blitter::copy(t_, {to.left, to.top, to.width(), to.height()}, &source,
                  {from.left, from.top, from.width(), from.height()},
                  *RasterOp::find(platform::kSrcCopy), {});
}

bool Painter::icon(const platform::IconResource& resource, std::int32_t x, std::int32_t y,
                   std::int32_t width, std::int32_t height) {
    // Width and height only choose the image; they are not passed on to the drawing.
    const platform::IconImage* image = ResourcePainter::pickImage(resource, width, height);
    return image != nullptr && ResourcePainter::drawIcon(t_, *image, x, y);
}

}  // namespace sim::ui::gdi
