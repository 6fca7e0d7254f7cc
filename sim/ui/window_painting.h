#pragma once
// What needs painting and where painting lands.
//
// Each top-level window has its own pixels (its client area), which every window it contains
// draws into at its own place, clipped to itself and to every window it lies in; the screen is
// composed from them (see ScreenImage). Each window keeps the part of its client area that
// needs painting (one rectangle, the union of what was invalidated) and whether it must be
// erased first. Invalidating a window that does not clip its children invalidates the children
// under the rectangle too, as the platform does, so a parent's erase is always followed by its
// children painting themselves again; a loop paints parents before their children. A paint
// of such a window also has the children then under its region paint again, since it draws
// over them: one moved there without a redraw after the region became invalid is not missed.
//
// Every change to what a screen shows counts up `changes`, so the composed picture is made
// again only after something changed.
#include <cstdint>

#include "platform/gdi_handles.h"
#include "platform/windows.h"
#include "sim/ui/gdi/draw_target.h"

namespace sim::ui {

class Window;
class WindowStation;

class WindowPainting {
public:
    explicit WindowPainting(WindowStation& station) : station_(station) {}

    // Where the window's client area (or, with `whole`, the whole window, frame included)
    // draws: on its top-level window's pixels, clipped to the windows it lies in; nothing can
    // be drawn for a window that is not visible.
    gdi::DrawTarget target(Window& window, bool whole = false);

    // Marks `rect` (client coordinates; null: the whole client area) as needing paint.
    void invalidate(Window& window, const platform::Rect* rect, bool erase, bool children);
    // Nothing of the window (and, with `children`, of what it contains) needs painting.
    void validate(Window& window, bool children);

    // A paint's start: what needed painting (now no longer), whether to erase it, and a
    // context of the window clipped to it. A paint of the whole client area forgets the texts
    // the window drew before.
    struct Begun {
        platform::Hdc dc;
        platform::Rect region;
        bool erase = false;
    };
    Begun begin(Window& window, std::uint32_t processId);
    void end(platform::Hdc dc);

    // The border of a child window that has one, drawn by the system before its paint.
    void paintFrame(Window& window);

    // While held, nothing is painted (a run that wants no pictures, such as the benchmark's
    // scan without them); what became invalid meanwhile is painted once it is let go.
    void hold(bool held) { held_ = held; }
    bool held() const { return held_; }

    std::uint64_t changes() const { return changes_; }
    std::uint64_t* counter() { return &changes_; }
    void changed() { ++changes_; }

private:
    // The visible children under `rect` (the window's client coordinates) need painting there.
    void invalidateChildren(Window& window, const platform::Rect& rect, bool erase);

    WindowStation& station_;
    std::uint64_t changes_ = 1;
    bool held_ = false;
};

platform::Rect unite(const platform::Rect& a, const platform::Rect& b);

}  // namespace sim::ui
