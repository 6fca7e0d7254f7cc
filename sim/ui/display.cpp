/*
 * Derives screen, work area, frame and base unit sizes from a display profile and the current
 * orientation. The profile is never altered: a rotation changes only the orientation, and width
 * and height swap the profile's figures on each call, so the work area follows at once.
 */
#include "sim/ui/display.h"

#include <cstdlib>

namespace sim::ui {

namespace {
bool sideways(std::uint32_t orientation) {
    return orientation == platform::kDmdo90 || orientation == platform::kDmdo270;
}
}  // namespace

std::int32_t mulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    // A zero divisor gives -1, as the platform's MulDiv does.
    if (c == 0) {
        return -1;
    }
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    // Half the divisor is added to the magnitude, so the truncating division rounds to nearest and
    // halves move away from zero: 6 * 10 / 8 is (60 + 4) / 8 = 8, and -6 gives -8.
    const std::int64_t half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t Display::width() const {
    return sideways(orientation_) ? profile_.height : profile_.width;
}

std::int32_t Display::height() const {
    return sideways(orientation_) ? profile_.width : profile_.height;
}

bool Display::setOrientation(std::uint32_t orientation) {
    const bool known = orientation == platform::kDmdo0 || orientation == platform::kDmdo90 ||
                       orientation == platform::kDmdo180 || orientation == platform::kDmdo270;
    // A refused orientation leaves the current one in force.
    if (!known || (!profile_.rotatable && orientation != platform::kDmdo0)) {
        return false;
    }
    orientation_ = orientation;
    return true;
}

platform::Rect Display::workArea() const {
    platform::Rect area{0, 0, width(), height()};
    if (profile_.taskBarAtTop) {
        area.top += profile_.taskBarHeight;
    } else {
        area.bottom -= profile_.taskBarHeight;
    }
    return area;
}

platform::Rect Display::frame(std::uint32_t style, std::uint32_t exStyle) const {
    std::int32_t side = 0;
    // The first matching style decides the side, so a thick frame wins over a dialog frame and
    // that over a plain border.
    if ((style & platform::kWsThickFrame) != 0) {
        side = profile_.thickFrameWidth;
    } else if ((style & platform::kWsDlgFrame) != 0 ||
               (exStyle & platform::kWsExDlgModalFrame) != 0) {
        side = profile_.dialogFrameWidth;
    } else if ((style & platform::kWsBorder) != 0) {
        side = profile_.borderWidth;
    }
    if ((exStyle & platform::kWsExClientEdge) != 0) {
        side += 2;
    }
    platform::Rect f{side, side, side, side};
    // The caption style is several bits on the platform, shared with the border and dialog frame
    // styles, so the whole mask must match. A captioned PC window without a thick frame gets sides
    // of 3 and a top of 3 + 19 = 22.
    if ((style & platform::kWsCaption) == platform::kWsCaption) {
        f.top += profile_.captionHeight;
    }
    return f;
}

std::int32_t Display::baseUnitX(std::int32_t pointSize) const {
    return pointSize <= 0 ? profile_.baseUnitX : mulDiv(profile_.baseUnitX, pointSize, 8);
}

std::int32_t Display::baseUnitY(std::int32_t pointSize) const {
    return pointSize <= 0 ? profile_.baseUnitY : mulDiv(profile_.baseUnitY, pointSize, 8);
}


}  // namespace sim::ui
