#pragma once
// Where one drawing lands: a canvas (a top-level window's pixels, a bitmap, the screen), the
// place of the drawer's origin on it, and what may be drawn. A control draws into the pixels of
// its top-level window, at its own place, clipped to itself and to every window it lies in (and,
// while it paints, to what needs painting).
#include <cstdint>

#include "platform/windows.h"
#include "sim/ui/gdi/canvas.h"

namespace sim::ui::gdi {

inline bool isEmpty(const platform::Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

struct DrawTarget {
    Canvas* canvas = nullptr;
    // Where the drawer's (0, 0) lies on the canvas.
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    // On the canvas: what may be drawn (within the canvas).
    platform::Rect clip;
    // On the canvas: the drawer's own area as it shows on the screen (the clip before the
    // region being painted was taken off it). Text ink outside it is text the control cuts.
    platform::Rect bounds;
    // Counted up whenever pixels are written, so a frame is made only after a change.
    std::uint64_t* changes = nullptr;

    bool drawable() const { return canvas != nullptr && !isEmpty(clip); }

    // The whole of a canvas, for bitmaps and the screen.
    static DrawTarget whole(Canvas& canvas, std::uint64_t* changes = nullptr) {
        const platform::Rect all{0, 0, canvas.width(), canvas.height()};
        return {&canvas, 0, 0, all, all, changes};
    }
};

// The overlap of two rectangles (empty when they do not meet).
inline platform::Rect intersect(const platform::Rect& a, const platform::Rect& b) {
    platform::Rect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                     a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    return isEmpty(r) ? platform::Rect{} : r;
}

inline platform::Rect offsetRect(const platform::Rect& r, std::int32_t dx, std::int32_t dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace sim::ui::gdi
