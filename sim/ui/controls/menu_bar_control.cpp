/*
 * Draws the bar as a gradient with a keyboard button centred on it. All sizes come from the client
 * area and the theme, and nothing is kept between paints.
 */
#include "sim/ui/controls/menu_bar_control.h"

#include "sim/ui/controls/control_paint.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

void MenuBarControl::paint(WindowStation& station, Window& self) const {
    // Message 0 leaves the parent unasked.
    ControlPaint paint(station, self, 0);
    const Theme& theme = paint.theme();
    gdi::Painter& p = paint.painter();
    const platform::Rect r = paint.client();
    p.gradient(r, theme.menuBar, theme.menuBarEnd, true);
    // The keyboard button: a key cap with rows of keys.
    const std::int32_t h = r.height() / 2;
    // A bar 240 by 26 gives h 13 and w 19, so the key spans x 110 to 129 and y 6 to 19.
    const std::int32_t w = h * 3 / 2;
    const platform::Rect key{(r.width() - w) / 2, (r.height() - h) / 2, (r.width() + w) / 2,
                             (r.height() + h) / 2};
    p.fillRoundRect(key, theme.corner, theme.taskBarText);
    // The smaller fill leaves the first one visible as a border.
    p.fillRoundRect({key.left + theme.line, key.top + theme.line, key.right - theme.line,
                     key.bottom - theme.line},
                    theme.corner, theme.darkShadow);
    const std::int32_t cell = std::max(2, w / 8);
    for (std::int32_t row = 0; row < 3; ++row) {
        for (std::int32_t col = 0; col < 6; ++col) {
            // Multiplying before dividing spreads the rounding: with w 19 and cell 2 the columns
            // are offset by 0, 2, 5, 8, 11 and 14.
            const std::int32_t x = key.left + cell / 2 + col * (w - cell) / 6 + cell / 2;
            const std::int32_t y = key.top + cell + row * (h - 2 * cell) / 3;
            p.fill({x, y, x + cell / 2 + 1, y + cell / 2 + 1}, theme.taskBarText);
        }
    }
}

}  // namespace sim::ui
