/*
 * Changes a window's visibility, place, order, activation and focus, and tells the affected
 * windows by message. show(), move() and hideForDestroy() all lead to setPos(), which applies the
 * change, marks what must be repainted and then activates if asked. The shared state is the window
 * manager's Z order, foreground and focus. A sent message can run a handler that destroys windows,
 * so code here keeps the handle and looks the window up again before going on.
 */
#include "sim/ui/window_placement.h"

#include <algorithm>

#include "sim/ui/window_station.h"

namespace sim::ui {

namespace {
platform::LParam param(platform::Hwnd h) {
    return static_cast<platform::LParam>(h.value);
}
}  // namespace

// The handler has finished when this returns and may have destroyed the window, so the reference
// passed in must not be relied on afterwards.
platform::LResult WindowPlacement::sendNow(Window& window, std::uint32_t message,
                                           platform::WParam wParam, platform::LParam lParam) {
    return station_.router().send(station_.caller(), window.handle, message, wParam, lParam);
}

void WindowPlacement::sendAsync(Window& window, std::uint32_t message, platform::WParam wParam,
                                platform::LParam lParam) {
    station_.router().sendAsync(window.handle, message, wParam, lParam);
}

// The result is the visibility before the call, not success.
bool WindowPlacement::show(Window& window, int command) {
    const platform::Hwnd handle = window.handle;
    const bool wasVisible = window.visibleFlag();
    WindowManager& windows = station_.windows();
    switch (command) {
        case platform::kSwHide:
            // Hiding a hidden window sends no message at all.
            if (!wasVisible) {
                return false;
            }
            sendNow(window, platform::kWmShowWindow, 0, 0);
            if (Window* w = windows.find(handle)) {
                setPos(*w, {}, 0, 0, 0, 0,
                       platform::kSwpHideWindow | platform::kSwpNoMove | platform::kSwpNoSize |
                           platform::kSwpNoZOrder | platform::kSwpNoActivate);
            }
            return true;
        case platform::kSwMinimize:
        case platform::kSwShowMinimized:
        case platform::kSwShowMinNoActive: {
            // A hidden window is first made visible, without activation, and only then minimised.
            if (!wasVisible) {
                sendNow(window, platform::kWmShowWindow, 1, 0);
                if (Window* w = windows.find(handle)) {
                    setPos(*w, {}, 0, 0, 0, 0,
                           platform::kSwpShowWindow | platform::kSwpNoMove | platform::kSwpNoSize |
                               platform::kSwpNoZOrder | platform::kSwpNoActivate);
                }
            }
            Window* w = windows.find(handle);
            if (w == nullptr || w->minimised()) {
                return wasVisible;
            }
            // Only the style bit changes here. The rectangle keeps its normal place and size, so
            // restoring needs no saved copy.
            w->style |= platform::kWsMinimize;
            // Drops any pending paint of the window and its children.
            validate(*w);
            sendNow(*w, platform::kWmSize, platform::kSizeMinimized, 0);
            // Asked after the message, because its handler may already have moved the foreground
            // elsewhere.
            if (Window* again = windows.find(handle); again && windows.foreground == handle) {
                activateNext(*again);
            }
            return wasVisible;
        }
        default:
            break;
    }
    const bool restore = command == platform::kSwRestore || command == platform::kSwShowNormal ||
                         command == platform::kSwShowDefault || command == platform::kSwMaximize;
    // Children are never activated by showing them, whatever the command.
    const bool activates = command != platform::kSwShowNa &&
                           command != platform::kSwShowNoActivate && !window.isChild();
    bool changedSize = false;
    if (restore && window.minimised()) {
        window.style &= ~platform::kWsMinimize;
        changedSize = true;
    }
    if (command == platform::kSwMaximize) {
        const platform::Rect work = station_.display().workArea();
        window.style |= platform::kWsMaximize;
        // Fills the work area. Activation is held back here and decided at the end of the
        // function.
        setPos(window, {}, work.left, work.top, work.width(), work.height(),
               platform::kSwpNoZOrder | platform::kSwpNoActivate);
    }
    if (changedSize) {
        const platform::Rect client = windows.clientRect(window);
        // The client size travels in one value, width in the low word and height in the high word:
        // 240 by 100 gives 100 * 65536 + 240 = 6553840.
        sendNow(window, platform::kWmSize, platform::kSizeRestored,
                platform::makeLParam(static_cast<std::uint16_t>(client.right),
                                     static_cast<std::uint16_t>(client.bottom)));
    }
    Window* w = windows.find(handle);
    if (w == nullptr) {
        return wasVisible;
    }
    if (!wasVisible) {
        sendNow(*w, platform::kWmShowWindow, 1, 0);
        if ((w = windows.find(handle)) == nullptr) {
            return wasVisible;
        }
        // Activation, when wanted, happens inside setPos(), which sees that the window has just
        // become visible.
        setPos(*w, {}, 0, 0, 0, 0,
               platform::kSwpShowWindow | platform::kSwpNoMove | platform::kSwpNoSize |
                   platform::kSwpNoZOrder | (activates ? 0 : platform::kSwpNoActivate));
    } else if (activates && (changedSize || restore)) {
        activate(*w);
    } else if (changedSize) {
        // Reached only by a child that was restored while visible: the commands that restore would
        // activate any other window.
        invalidate(*w, true);
    }
    return wasVisible;
}

// Turning repaint off suppresses both the window's own repaint and that of the parent area it
// uncovers.
bool WindowPlacement::move(Window& window, std::int32_t x, std::int32_t y, std::int32_t cx,
                           std::int32_t cy, bool repaint) {
    return setPos(
        window, {}, x, y, cx, cy,
        platform::kSwpNoZOrder | platform::kSwpNoActivate | (repaint ? 0 : platform::kSwpNoRedraw));
}

// Order matters: apply the change, work out what really differs from before, mark the repaints,
// send the record, and activate last. Returns false only if the window is gone after the first
// message. If it is destroyed later the result is still true, since the change was made.
bool WindowPlacement::setPos(Window& window, platform::Hwnd insertAfter, std::int32_t x,
                             std::int32_t y, std::int32_t cx, std::int32_t cy,
                             std::uint32_t flags) {
    const platform::Hwnd handle = window.handle;
    WindowManager& windows = station_.windows();
    platform::WindowPos pos{handle, insertAfter, x, y, cx, cy, flags};
    sendNow(window, platform::kWmWindowPosChanging, 0, reinterpret_cast<platform::LParam>(&pos));
    Window* w = windows.find(handle);
    if (w == nullptr) {
        return false;
    }
    const platform::Rect before = w->rect;
    const bool wasVisible = w->visibleFlag();
    // Where the window stands among the top-level windows, to tell whether that changed.
    auto zIndex = [&]() {
        const auto& z = windows.zOrder();
        return std::find(z.begin(), z.end(), handle) - z.begin();
    };
    const auto zBefore = zIndex();
    if ((flags & platform::kSwpNoMove) == 0) {
        // Moving keeps the size: the right and bottom edges come from the new corner plus the old
        // width and height.
        w->rect = {x, y, x + w->rect.width(), y + w->rect.height()};
    }
    if ((flags & platform::kSwpNoSize) == 0) {
        // Measured from the corner set just above. Negative sizes become 0, so the rectangle never
        // turns inside out.
        w->rect.right = w->rect.left + std::max(cx, 0);
        w->rect.bottom = w->rect.top + std::max(cy, 0);
    }
    // Children are kept out because raise() inserts the handle into the list of top-level windows.
    if ((flags & platform::kSwpNoZOrder) == 0 && !w->isChild()) {
        raise(*w, insertAfter);
    }
    if ((flags & platform::kSwpShowWindow) != 0) {
        w->style |= platform::kWsVisible;
    }
    if ((flags & platform::kSwpHideWindow) != 0) {
        w->style &= ~platform::kWsVisible;
    }
    // The record the window receives says what really changed.
    std::uint32_t done = flags & ~(platform::kSwpShowWindow | platform::kSwpHideWindow);
    // A request that names the present position counts as no move, so asking for the same place
    // again causes neither a repaint nor a message.
    if (w->rect.left == before.left && w->rect.top == before.top) {
        done |= platform::kSwpNoMove;
    }
    if (w->rect.width() == before.width() && w->rect.height() == before.height()) {
        done |= platform::kSwpNoSize;
    }
    // A child's position in this list is not touched here, so the bit gets set for it as well.
    if (zIndex() == zBefore) {
        done |= platform::kSwpNoZOrder;
    }
    // Only a real transition counts: showing a window that is already visible sets neither this
    // nor the flag in the record.
    const bool shown = !wasVisible && w->visibleFlag();
    const bool hidden = wasVisible && !w->visibleFlag();
    if (shown) {
        done |= platform::kSwpShowWindow;
    }
    if (hidden) {
        done |= platform::kSwpHideWindow;
    }
    // All three bits together mean that place, size and order stayed the same. The second message
    // is then skipped unless visibility changed or a frame change was requested.
    constexpr std::uint32_t kNothing =
        platform::kSwpNoMove | platform::kSwpNoSize | platform::kSwpNoZOrder;
    const bool changed = (done & kNothing) != kNothing || shown || hidden ||
                         (done & platform::kSwpFrameChanged) != 0;
    const bool moved = (done & platform::kSwpNoMove) == 0 || (done & platform::kSwpNoSize) == 0;
    if (hidden) {
        validate(*w);
    } else if (shown) {
        // A window that has just appeared is repainted in full even when kSwpNoRedraw is given.
        // That flag matters only for the move and size case below.
        invalidate(*w, true);
    } else if (moved && (flags & platform::kSwpNoRedraw) == 0) {
        invalidate(*w, true);
    }
    // A child that was visible has left something uncovered. One that is only now appearing has
    // not, so the parent is left alone.
    if (w->isChild() && (hidden || (moved && wasVisible && (flags & platform::kSwpNoRedraw) == 0))) {
        // Passes the old rectangle, since w->rect already holds the new one.
        exposeParent(*w, before);
    }
    if (changed && !w->isChild()) {
        station_.painting().changed();  // the screen is composed anew
    }
    if (changed) {
        platform::WindowPos result{handle,          insertAfter,      w->rect.left, w->rect.top,
                                   w->rect.width(), w->rect.height(), done};
        sendNow(*w, platform::kWmWindowPosChanged, 0, reinterpret_cast<platform::LParam>(&result));
    }
    w = windows.find(handle);
    if (w == nullptr) {
        return true;
    }
    // A hidden window must not stay in the foreground. If it was not in front, only the focus is
    // dropped when it lies inside the hidden window.
    if (hidden && (windows.foreground == handle)) {
        activateNext(*w);
    } else if (hidden && windows.focus.valid()) {
        if (Window* f = windows.find(windows.focus); f && windows.isAncestor(*w, *f)) {
            windows.focus = {};
        }
    }
    const bool toFront =
        (flags & platform::kSwpNoZOrder) == 0 &&
        (insertAfter == platform::kHwndTop || insertAfter == platform::kHwndTopmost);
    // Becoming visible or being sent to the front activates a top-level window. With kHwndBottom,
    // for example, a window that was already visible is just reordered.
    if (!w->isChild() && w->visibleFlag() && (flags & platform::kSwpNoActivate) == 0 &&
        (shown || toFront)) {
        activate(*w);
    }
    return true;
}

// Index 0 of the list is the front, and topmost windows stand before ordinary ones. With T1 and T2
// topmost, raising B in [T1, T2, A, B] to kHwndTop gives [T1, T2, B, A], while raising T2 gives
// [T2, T1, A, B].
void WindowPlacement::raise(Window& window, platform::Hwnd insertAfter) {
    WindowManager& windows = station_.windows();
    auto& z = windows.zOrder();
    const platform::Hwnd handle = window.handle;
    // The style bit is settled first, because the placement further down asks whether the window
    // is topmost.
    if (insertAfter == platform::kHwndTopmost) {
        window.exStyle |= platform::kWsExTopmost;
    } else if (insertAfter == platform::kHwndNoTopmost) {
        window.exStyle &= ~platform::kWsExTopmost;
    }
    // Removed before the searches, so the handle is never in the list twice and the iterators
    // found next stay valid until the insertion.
    std::erase(z, handle);
    auto firstOrdinary = std::find_if(z.begin(), z.end(), [&](platform::Hwnd h) {
        Window* other = windows.find(h);
        return other == nullptr || !other->topmost();
    });
    if (insertAfter == platform::kHwndBottom) {
        z.push_back(handle);
    } else if (insertAfter == platform::kHwndTop || insertAfter == platform::kHwndTopmost ||
               insertAfter == platform::kHwndNoTopmost) {
        z.insert(window.topmost() ? z.begin() : firstOrdinary, handle);
    } else {
        auto after = std::find(z.begin(), z.end(), insertAfter);
        // Goes directly behind the given window. If that handle is not in the list, or is the
        // window itself and so was just removed, it goes in front of the ordinary windows.
        z.insert(after == z.end() ? firstOrdinary : after + 1, handle);
    }
}

// Always acts on the top-level window, even when given a child. The order is renewed on every
// call, but messages go out only if the foreground really changes.
void WindowPlacement::activate(Window& window) {
    WindowManager& windows = station_.windows();
    Window& top = windows.topLevelOf(window);
    const platform::Hwnd handle = top.handle;
    if (station_.display().profile().handheldShell && top.minimised()) {
        // The handheld's shell brings a minimised window back when it comes to the front.
        top.style &= ~platform::kWsMinimize;
        invalidate(top, true);
    }
    // The window comes to the front, with the windows it owns still in front of it.
    raise(top, platform::kHwndTop);
    // Loops over a copy, because raise() erases from and inserts into the list itself.
    for (platform::Hwnd h : std::vector<platform::Hwnd>(windows.zOrder())) {
        Window* owned = windows.find(h);
        if (owned != nullptr && owned->owner == handle && owned->visibleFlag()) {
            raise(*owned, platform::kHwndTop);
        }
    }
    // Every owner up the chain remembers this window, which is what setForeground() looks up for a
    // handle with its lowest bit set.
    for (Window* o = windows.ownerOf(top); o != nullptr; o = windows.ownerOf(*o)) {
        o->lastActivePopup = handle;
    }
    station_.painting().changed();
    const platform::Hwnd old = windows.foreground;
    if (old == handle) {
        return;
    }
    // Changed before the messages go out, so a handler that asks for the foreground already gets
    // the new window.
    windows.foreground = handle;
    if (Window* previous = windows.find(old)) {
        // The low word says inactive, the high word is 1 for a minimised window, and the last
        // parameter names the window taking over.
        sendAsync(*previous, platform::kWmActivate,
                  platform::makeWParam(platform::kWaInactive, previous->minimised() ? 1 : 0),
                  param(handle));
    }
    // Looked up again, because the message before it may have run a handler on this thread that
    // destroyed the window.
    if (Window* now = windows.find(handle)) {
        sendAsync(*now, platform::kWmActivate,
                  platform::makeWParam(platform::kWaActive, now->minimised() ? 1 : 0), param(old));
    }
}

bool WindowPlacement::setForeground(platform::Hwnd handle) {
    WindowManager& windows = station_.windows();
    const bool popup = (handle.value & 1u) != 0;
    // The two low bits are not part of the handle: 0x1235 asks for the popup of window 0x1234.
    Window* w = windows.find(platform::Hwnd{handle.value & ~3u});
    if (w == nullptr) {
        return false;
    }
    if (popup) {
        Window* last = windows.find(windows.topLevelOf(*w).lastActivePopup);
        // A popup that is hidden, disabled or gone is passed over, and the window itself is
        // activated.
        if (last != nullptr && last->visibleFlag() && windows.enabled(*last)) {
            w = last;
        }
    }
    activate(*w);
    return true;
}

// A null window takes the focus away from everyone and succeeds. Setting the focus where it
// already is sends nothing.
platform::Hwnd WindowPlacement::setFocus(std::uint32_t callerThread, Window* window, bool* ok) {
    WindowManager& windows = station_.windows();
    const platform::Hwnd old = windows.focus;
    *ok = true;
    if (window == nullptr) {
        windows.focus = {};
        if (Window* previous = windows.find(old)) {
            sendAsync(*previous, platform::kWmKillFocus, 0, 0);
        }
        return old;
    }
    // A disabled window is refused just like one of another thread, and the focus stays where it
    // was.
    if (window->threadId != callerThread || !windows.enabled(*window)) {
        *ok = false;
        return {};
    }
    const platform::Hwnd handle = window->handle;
    if (old == handle) {
        return old;
    }
    // The focus belongs inside the foreground window, so the top-level window comes forward first.
    if (windows.foreground != windows.topLevelOf(*window).handle) {
        activate(*window);
    }
    windows.focus = handle;
    if (Window* previous = windows.find(old)) {
        // Each of the two messages names the other window: the loser learns who gets the focus,
        // the winner who had it.
        sendAsync(*previous, platform::kWmKillFocus, handle.value, 0);
    }
    if (Window* now = windows.find(handle)) {
        sendAsync(*now, platform::kWmSetFocus, old.value, 0);
    }
    return old;
}

bool WindowPlacement::enable(Window& window, bool enable) {
    const bool wasDisabled = !window.enabledFlag();
    // Already in the requested state: disabling a disabled window compares true with true and
    // returns true without a message.
    if (wasDisabled == !enable) {
        return wasDisabled;
    }
    WindowManager& windows = station_.windows();
    if (enable) {
        window.style &= ~platform::kWsDisabled;
    } else {
        window.style |= platform::kWsDisabled;
        if (Window* f = windows.find(windows.focus); f && windows.isAncestor(window, *f)) {
            // Dropped without kWmKillFocus, and enabling the window later does not bring it back.
            windows.focus = {};
        }
    }
    // Repainted in full, children included, so its look can follow the new state.
    invalidate(window, true);
    sendAsync(window, platform::kWmEnable, enable ? 1 : 0, 0);
    return wasDisabled;
}

void WindowPlacement::invalidate(Window& window, bool withChildren) {
    station_.painting().invalidate(window, nullptr, true, withChildren);
}

void WindowPlacement::validate(Window& window) {
    station_.painting().validate(window, true);
}

void WindowPlacement::exposeParent(Window& window, const platform::Rect& area) {
    // What a child covered (in its parent's client coordinates) is painted again by the parent
    // and whatever else lies there.
    if (Window* parent = station_.windows().parentOf(window)) {
        station_.painting().invalidate(*parent, &area, true, true);
    }
}

// Uses the ordinary hiding path, so the parent repaints what a child covered. A window that is
// already hidden still gets kWmWindowPosChanging, but no second message.
void WindowPlacement::hideForDestroy(Window& window) {
    setPos(window, {}, 0, 0, 0, 0,
           platform::kSwpHideWindow | platform::kSwpNoMove | platform::kSwpNoSize |
               platform::kSwpNoZOrder | platform::kSwpNoActivate);
}

// Releases the focus and the foreground if this window holds them, so neither handle is left
// pointing at a window that is going away.
void WindowPlacement::windowLeaving(Window& window) {
    WindowManager& windows = station_.windows();
    if (Window* f = windows.find(windows.focus); f && windows.isAncestor(window, *f)) {
        windows.focus = {};
    }
    if (windows.foreground == window.handle) {
        activateNext(window);
    }
}

// Follows the whole chain of owners, so indirect ownership counts. A window does not count as its
// own owner.
bool WindowPlacement::ownedBy(Window& window, const Window& owner) {
    WindowManager& windows = station_.windows();
    for (Window* o = windows.ownerOf(window); o != nullptr; o = windows.ownerOf(*o)) {
        if (o == &owner) {
            return true;
        }
    }
    return false;
}

void WindowPlacement::activateNext(Window& leaving) {
    WindowManager& windows = station_.windows();
    // Windows owned by the leaving one are ruled out, directly or through others, as are
    // minimised, disabled and hidden ones and those being destroyed.
    auto usable = [&](Window* w) {
        return w != nullptr && w != &leaving && !w->destroying && w->visibleFlag() &&
               !w->minimised() && windows.enabled(*w) && !ownedBy(*w, leaving) &&
               w->windowClass->builtIn != BuiltIn::MenuBar;
    };
    Window* next = windows.ownerOf(leaving);
    if (!usable(next)) {
        next = nullptr;
        // Searches from front to back, so the nearest usable window wins when the owner will not
        // do.
        for (platform::Hwnd h : windows.zOrder()) {
            if (Window* w = windows.find(h); usable(w)) {
                next = w;
                break;
            }
        }
    }
    if (next != nullptr) {
        // The leaving window gets its inactive message from activate(), as it is still recorded as
        // the foreground there.
        activate(*next);
        return;
    }
    const platform::Hwnd old = windows.foreground;
    // With no candidate left nobody is in the foreground, and the old window is told so with no
    // successor named.
    windows.foreground = {};
    station_.painting().changed();
    if (Window* previous = windows.find(old)) {
        sendAsync(*previous, platform::kWmActivate, platform::kWaInactive, 0);
    }
}

}  // namespace sim::ui
