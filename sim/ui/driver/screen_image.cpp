#include "sim/ui/driver/screen_image.h"

#include <algorithm>

#include "sim/ui/gdi/png_codec.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

namespace {

void outline(gdi::Surface& screen, const platform::Rect& r, std::uint32_t rgb) {
    screen.fill(r.left, r.top, r.right, r.top + 1, rgb);
    screen.fill(r.left, r.bottom - 1, r.right, r.bottom, rgb);
    screen.fill(r.left, r.top, r.left + 1, r.bottom, rgb);
    screen.fill(r.right - 1, r.top, r.right, r.bottom, rgb);
}

// The surface with its top-left corner at (x, y), clipped to the screen.
void place(gdi::Surface& screen, const gdi::Surface& surface, std::int32_t x, std::int32_t y) {
    const std::int32_t fromX = std::max(0, -x);
    const std::int32_t fromY = std::max(0, -y);
    const std::int32_t toX = std::min(surface.width(), screen.width() - x);
    const std::int32_t toY = std::min(surface.height(), screen.height() - y);
    for (std::int32_t sy = fromY; sy < toY; ++sy) {
        for (std::int32_t sx = fromX; sx < toX; ++sx) {
            screen.setPixel(x + sx, y + sy, surface.pixel(sx, sy));
        }
    }
}

bool hasPixels(const gdi::Surface& surface) {
    return surface.width() > 0 && surface.height() > 0;
}

}  // namespace

gdi::Surface ScreenImage::compose() const {
    Display& display = station_.display();
    gdi::Surface screen(display.width(), display.height(), kDesktop);
    WindowManager& windows = station_.windows();
    const std::vector<platform::Hwnd>& order = windows.zOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Window* w = windows.find(*it);
        if (w != nullptr && !w->dead && w->visibleFlag() && !w->minimised()) {
            draw(screen, *w, true);
        }
    }
    return screen;
}

void ScreenImage::draw(gdi::Surface& screen, const Window& window, bool topLevel) const {
    WindowManager& windows = station_.windows();
    const platform::Rect rect = windows.screenRect(window);
    if (topLevel) {
        screen.fill(rect.left, rect.top, rect.right, rect.bottom, kWindowFill);
        outline(screen, rect, kWindowFrame);
    }
    if (hasPixels(window.surface)) {
        const platform::Point origin = windows.clientOrigin(window);
        place(screen, window.surface, origin.x, origin.y);
    } else if (!topLevel) {
        outline(screen, rect, kControlFrame);
    }
    for (platform::Hwnd h : window.children) {
        const Window* c = windows.find(h);
        if (c != nullptr && !c->dead && c->visibleFlag()) {
            draw(screen, *c, false);
        }
    }
}

bool ScreenImage::writePng(const std::string& path, std::string& error) const {
    return gdi::PngCodec::writeFile(compose(), path, error);
}

}  // namespace sim::ui
