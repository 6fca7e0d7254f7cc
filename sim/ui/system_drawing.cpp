/*
 * Draws the system's control parts by layering fills: a shape is painted in its outline colour,
 * then a smaller one is laid over it, so the order of calls matters throughout. Widths and most
 * colours come from the theme, while the message icons and start flag use fixed colours. The
 * larger parts are built from the smaller: scrollBar uses arrowButton, which uses arrow. No state
 * is kept between calls beyond the painter and theme references, so both must outlive the object.
 */
#include "sim/ui/system_drawing.h"

#include <algorithm>

#include "platform/gdi.h"

namespace sim::ui {

namespace {

// Does not clamp: a rectangle narrower than twice `by` comes out with its left beyond its right.
platform::Rect inset(const platform::Rect& r, std::int32_t by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

}  // namespace

// Leaves the text to the caller, who should use the returned colour so that it suits the face just
// drawn.
std::uint32_t SystemDrawing::buttonFace(const platform::Rect& r, const FaceState& state) {
    const std::int32_t line = t_.line;
    const std::uint32_t outline = state.enabled ? t_.darkShadow : t_.shadow;
    // The outline as a rounded rectangle, the face inside it.
    p_.fillRoundRect(r, t_.corner, outline);
    const platform::Rect face = inset(r, line);
    // Pressed is tested before the other states, so a pressed face shows neither gradient nor
    // default ring. The inner radius shrinks by the line to follow the outline's curve: 4 - 2 = 2
    // on the handheld, 3 - 1 = 2 on the PC.
    if (state.pressed) {
        p_.fillRoundRect(face, std::max(0, t_.corner - line), t_.highlight);
        return t_.highlightText;
    }
    p_.fillRoundRect(face, std::max(0, t_.corner - line), t_.faceEnd);
    // The gradient is a plain rectangle, so it is drawn one line further in; the rounded face
    // beneath keeps its corners and shows as a rim in faceEnd.
    p_.gradient({face.left + line, face.top + line, face.right - line, face.bottom - line},
                t_.face, t_.faceEnd, true);
    // Drawn after the gradient, which would otherwise cover the ring. A disabled default button
    // gets no ring.
    if (state.isDefault && state.enabled) {
        p_.frame(inset(face, line), t_.highlight, line);
    }
    return state.enabled ? t_.windowText : t_.grayText;
}

void SystemDrawing::arrow(const platform::Rect& r, Direction direction, std::uint32_t colour) {
    // Worked in doubles so that an odd-sized rectangle still has its true centre, half a pixel in.
    const double cx = (r.left + r.right) / 2.0;
    const double cy = (r.top + r.bottom) / 2.0;
    // The triangle's base is 2 * half and its height is half. In a 26 by 26 rectangle half is 6.5,
    // so the arrow is 13 by 6.5; the floor of 2 keeps it visible in tiny buttons.
    const double half = std::max(2.0, std::min(r.width(), r.height()) / 4.0);
    gdi::PointF points[3];
    switch (direction) {
        case Direction::Up:
            points[0] = {cx - half, cy + half / 2};
            points[1] = {cx + half, cy + half / 2};
            points[2] = {cx, cy - half / 2};
            break;
        case Direction::Down:
            points[0] = {cx - half, cy - half / 2};
            points[1] = {cx + half, cy - half / 2};
            points[2] = {cx, cy + half / 2};
            break;
        case Direction::Left:
            points[0] = {cx + half / 2, cy - half};
            points[1] = {cx + half / 2, cy + half};
            points[2] = {cx - half / 2, cy};
            break;
        case Direction::Right:
            points[0] = {cx - half / 2, cy - half};
            points[1] = {cx - half / 2, cy + half};
            points[2] = {cx + half / 2, cy};
            break;
    }
    p_.fillPolygon(points, colour);
}

// Square-cornered, unlike buttonFace, and isDefault is ignored. The arrow is centred in the face
// inside the outline.
void SystemDrawing::arrowButton(const platform::Rect& r, Direction direction,
                                const FaceState& state) {
    const std::int32_t line = t_.line;
    p_.fill(r, state.enabled ? t_.darkShadow : t_.shadow);
    const platform::Rect face = inset(r, line);
    if (state.pressed) {
        p_.fill(face, t_.highlight);
    } else {
        p_.gradient(face, t_.face, t_.faceEnd, true);
    }
    const std::uint32_t colour =
        state.pressed ? t_.highlightText : (state.enabled ? t_.windowText : t_.grayText);
    arrow(face, direction, colour);
}

void SystemDrawing::checkMark(const platform::Rect& r, std::uint32_t colour) {
    const double w = r.width();
    const double h = r.height();
    // The points are fractions of the rectangle: down to the low corner, then up to the right, so
    // the tick scales with the box.
    const gdi::PointF tick[] = {{r.left + w * 0.22, r.top + h * 0.52},
                                {r.left + w * 0.42, r.top + h * 0.72},
                                {r.left + w * 0.78, r.top + h * 0.28}};
    // A 26-pixel box gets a stroke of about 3.7; a 13-pixel one would get 1.86 and is raised to 2.
    p_.polyline(tick, std::max(2.0, w / 7.0), colour);
}

// Expects `first` between 0 and total - visible; it is not clamped here, and a value outside puts
// the thumb off its track. The arrow buttons are squares with the bar's width as their side.
void SystemDrawing::scrollBar(const platform::Rect& r, std::int32_t first, std::int32_t visible,
                              std::int32_t total) {
    const std::int32_t side = r.width();
    // False when everything fits or nothing is visible. The bar then shows two disabled arrows and
    // no thumb, and the divisions below are not reached.
    const bool scrolls = total > visible && visible > 0;
    p_.fill(r, t_.tabInactive);
    const platform::Rect up{r.left, r.top, r.right, r.top + side};
    const platform::Rect down{r.left, r.bottom - side, r.right, r.bottom};
    arrowButton(up, Direction::Up, {.enabled = scrolls && first > 0});
    arrowButton(down, Direction::Down, {.enabled = scrolls && first + visible < total});
    if (!scrolls) {
        return;
    }
    const std::int32_t track = r.height() - 2 * side;
    // The thumb's share of the track equals the visible share of the list, but at least half the
    // bar's width, so a long list still leaves something to grab.
    const std::int32_t thumb = std::max(side / 2, track * visible / total);
    // Spreads the free track over the possible values of `first`. With a bar 26 by 200, 10 of 40
    // units visible and first 15, the track is 148, the thumb 37 and the offset 111 * 15 / 30 =
    // 55, so the thumb starts 81 below the top. At first 30 it ends exactly at the lower arrow.
    const std::int32_t top =
        r.top + side + (track - thumb) * first / std::max(1, total - visible);
    p_.fill({r.left, top, r.right, top + thumb}, t_.darkShadow);
    p_.fill(inset({r.left, top, r.right, top + thumb}, t_.line), t_.face);
}

// The second fill leaves a rim of the outline colour, one theme line wide.
void SystemDrawing::well(const platform::Rect& r, std::uint32_t inside, std::uint32_t outline) {
    p_.fill(r, outline);
    p_.fill(inset(r, t_.line), inside);
}

bool SystemDrawing::messageIcon(const platform::Rect& r, std::uint32_t iconType) {
    const double w = r.width();
    const double h = r.height();
    // Fills a rounded bar given in fractions of the icon. Edges are cut to whole pixels: at width
    // 32, 0.45 to 0.55 becomes 14 to 17.
    auto bar = [&](double x0, double y0, double x1, double y1, std::uint32_t colour) {
        p_.fillRoundRect({r.left + static_cast<std::int32_t>(w * x0),
                          r.top + static_cast<std::int32_t>(h * y0),
                          r.left + static_cast<std::int32_t>(w * x1),
                          r.top + static_cast<std::int32_t>(h * y1)},
                         w * 0.04, colour);
    };
    // The mask drops the other bits of a message box type, such as its button set, so the full
    // type can be passed in.
    switch (iconType & platform::kMbIconMask) {
        case platform::kMbIconHand: {
            p_.fillEllipse(r, 0xD42020);
            const gdi::PointF one[] = {{r.left + w * 0.32, r.top + h * 0.32},
                                       {r.left + w * 0.68, r.top + h * 0.68}};
            const gdi::PointF two[] = {{r.left + w * 0.68, r.top + h * 0.32},
                                       {r.left + w * 0.32, r.top + h * 0.68}};
            p_.polyline(one, w * 0.12, 0xFFFFFF);
            p_.polyline(two, w * 0.12, 0xFFFFFF);
            return true;
        }
        case platform::kMbIconQuestion: {
            p_.fillEllipse(r, 0x2A62C8);
            // The hook stops at 0.62 of the height, and the bar below it makes the dot from 0.70.
            const gdi::PointF hook[] = {{r.left + w * 0.36, r.top + h * 0.36},
                                        {r.left + w * 0.44, r.top + h * 0.25},
                                        {r.left + w * 0.58, r.top + h * 0.25},
                                        {r.left + w * 0.65, r.top + h * 0.36},
                                        {r.left + w * 0.50, r.top + h * 0.50},
                                        {r.left + w * 0.50, r.top + h * 0.62}};
            p_.polyline(hook, w * 0.1, 0xFFFFFF);
            bar(0.45, 0.70, 0.55, 0.80, 0xFFFFFF);
            return true;
        }
        case platform::kMbIconExclamation: {
            const gdi::PointF triangle[] = {{r.left + w * 0.5, r.top + h * 0.06},
                                            {r.left + w * 0.97, r.top + h * 0.92},
                                            {r.left + w * 0.03, r.top + h * 0.92}};
            p_.fillPolygon(triangle, 0xF2C21B);
            bar(0.45, 0.32, 0.55, 0.66, 0x000000);
            bar(0.45, 0.72, 0.55, 0.82, 0x000000);
            return true;
        }
        case platform::kMbIconAsterisk: {
            p_.fillEllipse(r, 0x2A62C8);
            bar(0.45, 0.22, 0.55, 0.32, 0xFFFFFF);
            bar(0.45, 0.40, 0.55, 0.78, 0xFFFFFF);
            return true;
        }
        default:
            // Nothing has been drawn at this point, so the caller can lay out the box without an
            // icon.
            return false;
    }
}

// Four panes with a cross-shaped gap, which is taken from the left and upper panes. At 28 by 28
// the gap is 2, so the left panes cover 0 to 12 and the right ones 14 to 28. The right and lower
// panes run to the rectangle's edge and so take up an odd pixel.
void SystemDrawing::startFlag(const platform::Rect& r) {
    const std::int32_t half = r.width() / 2;
    const std::int32_t mid = r.height() / 2;
    const std::int32_t gap = std::max(1, r.width() / 14);
    p_.fill({r.left, r.top, r.left + half - gap, r.top + mid - gap}, 0xF25022);
    p_.fill({r.left + half, r.top, r.right, r.top + mid - gap}, 0x7FBA00);
    p_.fill({r.left, r.top + mid, r.left + half - gap, r.bottom}, 0x00A4EF);
    p_.fill({r.left + half, r.top + mid, r.right, r.bottom}, 0xFFB900);
}

}  // namespace sim::ui
