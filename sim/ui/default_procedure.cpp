/*
 * Answers the messages a window's own procedure left unhandled: one switch in call reads or
 * changes the Window and reaches everything else through the station. Some answers send further
 * messages through the router, so program code can run, and even destroy the window, in the middle
 * of a case; what follows such a send goes by the handle, a fresh lookup or the paint context. The
 * static copyText needs no window, and fillContext paints the background for the erase message.
 */
#include "sim/ui/default_procedure.h"

#include <algorithm>

#include "sim/ui/gdi/painter.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

// The capacity counts the terminator and the result does not. A 10 character text with capacity 4
// copies 3 characters, puts the terminator at out[3] and returns 3; a null buffer or a capacity of
// 0 returns 0 and writes nothing.
platform::LResult DefaultProcedure::copyText(const std::u16string& text, platform::WParam capacity,
                                             platform::LParam buffer) {
    auto* out = reinterpret_cast<char16_t*>(buffer);
    if (out == nullptr || capacity == 0) {
        return 0;
    }
    const std::size_t n = std::min<std::size_t>(text.size(), capacity - 1);
    std::copy_n(text.data(), n, out);
    out[n] = u'\0';
    return static_cast<platform::LResult>(n);
}

// Draws on the context's own target when the handle resolves to one. Without drawing objects, with
// an unknown handle or with a context that has no target, it falls back on the window's painting
// target.
void DefaultProcedure::fillContext(platform::Hdc dc, Window& window, std::uint32_t rgb) {
    gdi::GdiObjects* objects = station_.gdi();
    gdi::DcState* state = objects != nullptr ? objects->dc(dc) : nullptr;
    std::optional<gdi::DrawTarget> target =
        state != nullptr ? objects->target(*state) : std::nullopt;
    if (!target) {
        target = station_.painting().target(window);
    }
    gdi::Painter(*target).fill(station_.windows().clientRect(window), rgb);
}

platform::LResult DefaultProcedure::call(Window& window, std::uint32_t message,
                                         platform::WParam wParam, platform::LParam lParam) {
    const platform::Hwnd handle = window.handle;
    switch (message) {
        case platform::kWmNcCreate:
            return 1;
        case platform::kWmClose:
            // The procedure runs on the window's own thread; a window already gone has nothing
            // left to destroy.
            station_.windows().destroy(station_.caller(), handle).ignore();
            return 0;
        case platform::kWmSetText: {
            const auto* text = reinterpret_cast<const char16_t*>(lParam);
            window.text = text != nullptr ? text : u"";
            station_.placement().invalidate(window, false);
            if (!window.isChild()) {
                station_.painting().changed();  // its title bar, or the task bar's title
            }
            return 1;
        }
        case platform::kWmGetText:
            return copyText(window.text, wParam, lParam);
        case platform::kWmGetTextLength:
            return static_cast<platform::LResult>(window.text.size());
        case platform::kWmPaint: {
            // Painting nothing still erases what was asked to be, through the window's own
            // procedure, as beginning a paint does.
            WindowPainting& painting = station_.painting();
            const WindowPainting::Begun begun = painting.begin(window, window.processId);
            if (begun.erase) {
                station_.router().send(station_.caller(), handle, platform::kWmEraseBkgnd,
                                       begun.dc.value, 0);
            }
            painting.end(begun.dc);
            return 0;
        }
        case platform::kWmEraseBkgnd: {
            // The class's brush fills the client area; without one the window stays unerased.
            gdi::GdiObjects* objects = station_.gdi();
            const gdi::BrushEntry* brush =
                objects != nullptr ? objects->brush(window.windowClass->background) : nullptr;
            if (brush == nullptr) {
                return 0;
            }
            // A brush without a colour draws nothing, yet the message still answers 1 as erased;
            // only a missing brush answers 0.
            if (brush->rgb) {
                fillContext(platform::Hdc{static_cast<std::uint32_t>(wParam)}, window, *brush->rgb);
            }
            return 1;
        }
        case platform::kWmWindowPosChanged: {
            const auto* pos = reinterpret_cast<const platform::WindowPos*>(lParam);
            if (pos == nullptr) {
                return 0;
            }
            const std::uint32_t flags = pos->flags;
            if ((flags & platform::kSwpNoMove) == 0) {
                // The casts keep the low 16 bits, so a negative position survives the packing: -5
                // travels as 0xFFFB and reads back as -5 when taken as a signed word.
                station_.router().send(station_.caller(), handle, platform::kWmMove, 0,
                                       platform::makeLParam(static_cast<std::uint16_t>(pos->x),
                                                            static_cast<std::uint16_t>(pos->y)));
            }
            // The kWmMove handler may have destroyed the window, so the size step looks it up
            // again.
            Window* w = station_.windows().find(handle);
            if (w != nullptr && (flags & platform::kSwpNoSize) == 0) {
                // kWmSize carries the client area's size, not the outer size in the WindowPos.
                const platform::Rect client = station_.windows().clientRect(*w);
                station_.router().send(
                    station_.caller(), handle, platform::kWmSize,
                    w->minimised() ? platform::kSizeMinimized : platform::kSizeRestored,
                    platform::makeLParam(static_cast<std::uint16_t>(client.right),
                                         static_cast<std::uint16_t>(client.bottom)));
            }
            return 0;
        }
        case platform::kWmActivate:
            if (platform::loWord(wParam) != platform::kWaInactive && !window.minimised()) {
                WindowManager& windows = station_.windows();
                Window* f = windows.find(windows.focus);
                // Focus already on a descendant stays where it is; otherwise the window itself
                // takes it.
                if (f == nullptr || !windows.isAncestor(window, *f)) {
                    bool ok = false;
                    station_.placement().setFocus(window.threadId, &window, &ok);
                }
            }
            return 0;
        case platform::kWmSetIcon: {
            const platform::Hicon icon{static_cast<std::uint32_t>(lParam)};
            platform::Hicon& slot = wParam != 0 ? window.bigIcon : window.smallIcon;
            // slot refers to the window's own field, so the old handle must be read before it is
            // overwritten; the sender gets it back as the result.
            const platform::Hicon old = slot;
            slot = icon;
            return static_cast<platform::LResult>(old.value);
        }
        case platform::kWmGetIcon:
            return static_cast<platform::LResult>(
                (wParam != 0 ? window.bigIcon : window.smallIcon).value);
        case platform::kWmQueryDragIcon:
            return static_cast<platform::LResult>(window.windowClass->icon.value);
        default:
            return 0;
    }
}

}  // namespace sim::ui
