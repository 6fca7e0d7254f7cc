/*
 * Keeps one dirty rectangle per window and works out where a window's drawing lands on the pixels
 * of its top-level window. invalidate() grows that rectangle, wakes the window's queue and can
 * pass the area down to visible children. begin() takes the rectangle, resets it and opens a
 * drawing context limited to it, which end() closes. The dirty state lives in the Window objects,
 * so invalidations between two paints merge into one area.
 */
#include "sim/ui/window_painting.h"

#include <algorithm>

#include "sim/ui/gdi/painter.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

// An empty rectangle counts as nothing, not as a point. Otherwise joining a fresh {0, 0, 0, 0}
// with {10, 10, 20, 20} would give {0, 0, 20, 20} and repaint too much.
platform::Rect unite(const platform::Rect& a, const platform::Rect& b) {
    if (gdi::isEmpty(a)) {
        return b;
    }
    if (gdi::isEmpty(b)) {
        return a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

gdi::DrawTarget WindowPainting::target(Window& window, bool whole) {
    WindowManager& windows = station_.windows();
    Window& top = windows.topLevelOf(window);
    const platform::Rect topClient = windows.clientRect(top);
    // The surface follows the client size only when a target is asked for, and must do so before
    // the clip below is cut to its width and height.
    if (top.surface.width() != topClient.right || top.surface.height() != topClient.bottom) {
        top.surface.resize(topClient.right, topClient.bottom);
    }
    const platform::Point topOrigin = windows.clientOrigin(top);
    const platform::Rect outer = windows.screenRect(window);
    const platform::Point client = windows.clientOrigin(window);
    const platform::Rect clientArea = windows.clientRect(window);
    // The window's own area on the screen, then within every window it lies in.
    platform::Rect own =
        whole && &window != &top
            ? outer
            : platform::Rect{client.x, client.y, client.x + clientArea.right,
                             client.y + clientArea.bottom};
    // Each turn cuts to the client area of the next window out, up to and including the top-level
    // one. For the top-level window itself the loop does not run: its area is the client area even
    // with `whole`, since the surface has no frame pixels.
    for (Window* w = &window; w != &top && w != nullptr;) {
        w = windows.parentOf(*w);
        if (w == nullptr) {
            break;
        }
        const platform::Point o = windows.clientOrigin(*w);
        const platform::Rect c = windows.clientRect(*w);
        own = gdi::intersect(own, {o.x, o.y, o.x + c.right, o.y + c.bottom});
    }
    gdi::DrawTarget t;
    t.canvas = &top.surface;
    const platform::Point origin = whole ? platform::Point{outer.left, outer.top} : client;
    // Screen position less the top-level client's origin: a client at screen x 130 inside a
    // top-level client at 100 draws from surface x 30.
    t.originX = origin.x - topOrigin.x;
    t.originY = origin.y - topOrigin.y;
    if (windows.visible(window)) {
        t.clip = gdi::intersect(gdi::offsetRect(own, -topOrigin.x, -topOrigin.y),
                                {0, 0, top.surface.width(), top.surface.height()});
        const Display& display = station_.display();
        // The part of the clip that is also on the display. With the top-level client at screen x
        // -10 and a display 240 wide, only surface columns 10 to 249 qualify.
        t.bounds = gdi::intersect(
            t.clip, {-topOrigin.x, -topOrigin.y, display.width() - topOrigin.x,
                     display.height() - topOrigin.y});
    }
    t.changes = counter();
    return t;
}

void WindowPainting::invalidate(Window& window, const platform::Rect* rect, bool erase,
                                bool children) {
    WindowManager& windows = station_.windows();
    if (!windows.visible(window)) {
        return;
    }
    const platform::Rect client = windows.clientRect(window);
    const platform::Rect r = rect != nullptr ? gdi::intersect(*rect, client) : client;
    // Set before the empty check, so a request that misses the client area still has the border
    // drawn again.
    window.frameDirty = true;
    if (!gdi::isEmpty(r)) {
        window.update = unite(window.update, r);
        // Once requested, erasing stays requested until begin() or validate() clears it, even if
        // later calls pass false.
        window.eraseNeeded = window.eraseNeeded || erase;
    }
    window.queue->wake();
    if (children) {
        invalidateChildren(window, r, erase);
    }
}

void WindowPainting::invalidateChildren(Window& window, const platform::Rect& r, bool erase) {
    WindowManager& windows = station_.windows();
    for (platform::Hwnd h : window.children) {
        Window* c = windows.find(h);
        if (c == nullptr || !c->visibleFlag()) {
            continue;
        }
        const platform::Rect over = gdi::intersect(r, c->rect);
        if (gdi::isEmpty(over)) {
            continue;
        }
        const platform::Rect frame = windows.frameOf(*c);
        // From the parent's client coordinates to the child's: with the child at left 50 and a 2
        // pixel frame, parent x 60 becomes 8. Parts over the frame come out negative and
        // invalidate() cuts them off.
        const platform::Rect inChild =
            gdi::offsetRect(over, -c->rect.left - frame.left, -c->rect.top - frame.top);
        c->frameDirty = true;
        invalidate(*c, &inChild, erase, true);
    }
}

// Leaves frameDirty alone, so a border that is due is still drawn. Hidden children are cleared
// too.
void WindowPainting::validate(Window& window, bool children) {
    window.update = {};
    window.eraseNeeded = false;
    if (!children) {
        return;
    }
    for (platform::Hwnd h : window.children) {
        if (Window* c = station_.windows().find(h)) {
            validate(*c, true);
        }
    }
}

WindowPainting::Begun WindowPainting::begin(Window& window, std::uint32_t processId) {
    Begun begun;
    const platform::Rect client = station_.windows().clientRect(window);
    // The window may have shrunk since it was invalidated, so the stored area is cut to the
    // present client area.
    begun.region = gdi::intersect(window.update, client);
    begun.erase = window.eraseNeeded;
    if (begun.region == client) {
        window.texts.clear();
    }
    // Reset at the start of the paint, not in end(), so whatever is invalidated while painting is
    // kept for the next one.
    window.update = {};
    window.eraseNeeded = false;
    // The paint covers whatever children now lie in the region, also one moved there without a
    // redraw after the region became invalid, so they paint themselves again after it.
    if ((window.style & platform::kWsClipChildren) == 0 && !gdi::isEmpty(begun.region)) {
        invalidateChildren(window, begun.region, begun.erase);
    }
    if (gdi::GdiObjects* objects = station_.gdi()) {
        begun.dc = objects->openWindowDc(window.handle, processId);
        if (gdi::DcState* state = objects->dc(begun.dc)) {
            state->paintRegion = begun.region;
        }
    }
    return begun;
}

void WindowPainting::end(platform::Hdc dc) {
    if (gdi::GdiObjects* objects = station_.gdi()) {
        objects->closeDc(dc);
    }
}

void WindowPainting::paintFrame(Window& window) {
    if (!window.frameDirty) {
        return;
    }
    // Cleared before the checks below, so windows without a border of their own do not stay
    // marked.
    window.frameDirty = false;
    WindowManager& windows = station_.windows();
    const platform::Rect frame = windows.frameOf(window);
    if (!window.isChild() || (frame.left == 0 && frame.top == 0)) {
        return;  // a top-level window's frame is drawn with the screen
    }
    const Theme& theme = *station_.display().profile().theme;
    gdi::Painter painter(target(window, true));
    const platform::Rect all{0, 0, window.rect.width(), window.rect.height()};
    std::int32_t inset = 0;
    if ((window.exStyle & platform::kWsExClientEdge) != 0) {
        painter.frame(all, theme.shadow, 1);
        painter.frame({1, 1, all.right - 1, all.bottom - 1}, theme.darkShadow, 1);
        inset = 2;
    }
    const platform::Rect rest{inset, inset, all.right - inset, all.bottom - inset};
    // The client edge uses 2 pixels of the frame and the plain border fills the remainder: a frame
    // of 3 leaves 1 pixel with the edge and 3 without it.
    const std::int32_t side = frame.left - inset;
    if (side > 0) {
        painter.frame(rest, theme.frame, side);
    }
}

}  // namespace sim::ui
