#pragma once
// Drawing primitives on a draw target, in the drawer's own coordinates and clipped to the
// target: fills and frames, blended pixels, anti-aliased polygons and ellipses (arrows, marks,
// radio buttons), gradients, laid-out text in a realised font, and bitmap and icon resources.
// Colours are 0x00RRGGBB.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/resources.h"
#include "platform/windows.h"
#include "sim/ui/gdi/draw_target.h"
#include "sim/ui/gdi/real_font.h"
#include "sim/ui/gdi/text_layout.h"

namespace sim::ui::gdi {

struct PointF {
    double x = 0;
    double y = 0;
};

class Painter {
public:
    explicit Painter(const DrawTarget& target) : t_(target) {}

    const DrawTarget& target() const { return t_; }
    bool drawable() const { return t_.drawable(); }

    void fill(const platform::Rect& r, std::uint32_t rgb);
    // A frame `width` pixels wide just inside `r`.
    void frame(const platform::Rect& r, std::uint32_t rgb, std::int32_t width = 1);
    // `alpha` 0 (nothing) to 255 (all of `rgb`).
    void blend(std::int32_t x, std::int32_t y, std::uint32_t rgb, std::uint32_t alpha);
    // Top to bottom (or left to right) from one colour to the other.
    void gradient(const platform::Rect& r, std::uint32_t from, std::uint32_t to, bool vertical);

    void fillPolygon(std::span<const PointF> points, std::uint32_t rgb);
    // A stroke of `width` pixels through the points.
    void polyline(std::span<const PointF> points, double width, std::uint32_t rgb);
    void fillEllipse(const platform::Rect& r, std::uint32_t rgb);
    // A ring `width` pixels wide just inside `r`.
    void frameEllipse(const platform::Rect& r, double width, std::uint32_t rgb);
    // A filled rectangle with round corners of `radius`.
    void fillRoundRect(const platform::Rect& r, double radius, std::uint32_t rgb);

    // drawText: lays the text out in `box` by `format` and draws it, clipped to the box unless
    // the format says not to. Returns the layout and the ink the box or the target cut off.
    struct DrawnText {
        TextLayout layout;
        std::int32_t clippedInk = 0;
        platform::Rect ink;  // where its ink lies (half covered or more), cut or not
    };
    DrawnText drawText(const RealFont& font, std::u16string_view text, const platform::Rect& box,
                       std::uint32_t format, std::uint32_t rgb,
                       std::optional<std::uint32_t> background = std::nullopt);

    // Draws the laid-out text; `background` fills each line's cell first (opaque mode). Returns
    // how many ink pixels (coverage of half or more) fell outside the target's bounds (text the
    // control cuts off), and where the ink lies in the drawer's coordinates.
    struct Ink {
        std::int32_t clipped = 0;
        platform::Rect box;
    };
    Ink text(const RealFont& font, const TextLayout& layout, std::uint32_t rgb,
             std::optional<std::uint32_t> background = std::nullopt);

    // The whole bitmap with its top-left corner at (x, y), or scaled into `to`.
    void bitmap(const platform::BitmapResource& bitmap, std::int32_t x, std::int32_t y);
    void bitmap(const Canvas& source, const platform::Rect& from, const platform::Rect& to);
    // The icon's image nearest in size, at (x, y); false when it has no image drawable here.
    bool icon(const platform::IconResource& icon, std::int32_t x, std::int32_t y,
              std::int32_t width, std::int32_t height);

private:
    // A shape's coverage by 4 x 4 samples a pixel over its bounding box.
    template <typename Inside>
    void fillShape(double left, double top, double right, double bottom, std::uint32_t rgb,
                   Inside inside);
    void changed();

    DrawTarget t_;
};

std::uint32_t mixColours(std::uint32_t from, std::uint32_t to, std::uint32_t alpha);

}  // namespace sim::ui::gdi
