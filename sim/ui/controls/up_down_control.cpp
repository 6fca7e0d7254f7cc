/*
 * Keeps a range and a position, and moves the position by taps on one of two arrow halves. A press
 * first asks the parent, which may refuse or alter the step, then stores the new position and
 * reports it as a scroll message; the release sends the end of the scroll. The range may run
 * backwards, with the lower end above the upper one, so the direction of a step and the limits are
 * worked out from both ends each time. The two press flags link button down, painting and button
 * up.
 */
#include "sim/ui/controls/up_down_control.h"

#include <algorithm>

#include "platform/controls.h"
#include "sim/ui/controls/control_paint.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

// std::clamp needs its bounds in order, and the range may be reversed: with lower 100 and upper 0,
// a position of 120 becomes 100.
int UpDownControl::clamp(int position) const {
    return std::clamp(position, std::min(lower_, upper_), std::max(lower_, upper_));
}

// Reports to the parent as a scroll bar would, with the code in the low word, the position in the
// high word and this control's handle in lParam. Only the low 16 bits of the position fit.
void UpDownControl::scroll(WindowStation& station, const Window& self, std::uint16_t code) {
    const std::uint32_t message =
        (self.style & platform::kUdsHorz) != 0 ? platform::kWmHScroll : platform::kWmVScroll;
    station.router().send(station.caller(), self.parent, message,
                          platform::makeWParam(code, static_cast<std::uint16_t>(position_)),
                          static_cast<platform::LParam>(self.handle.value));
}

void UpDownControl::press(WindowStation& station, Window& self, bool up) {
    // Up means towards the upper end, not towards larger numbers: with lower 10 and upper 0, an up
    // press steps by -1.
    const int towardsUpper = upper_ >= lower_ ? 1 : -1;
    platform::NmUpDown change;
    change.iPos = position_;
    change.iDelta = up ? towardsUpper : -towardsUpper;
    // The parent receives the structure that holds this header and can change iDelta in it, so the
    // step is read back from there afterwards.
    if (notifyParent(station, self, change.hdr, platform::kUdnDeltaPos) != 0) {
        return;  // the parent refused the change
    }
    const int low = std::min(lower_, upper_), high = std::max(lower_, upper_);
    int next = position_ + change.iDelta;
    // Wrapping jumps to the opposite end and drops the excess: in 0 to 10, position 9 with a step
    // of 5 gives 14 and lands on 0. Without the style, the clamp below stops at the end instead.
    if ((self.style & platform::kUdsWrap) != 0 && high > low) {
        if (next > high) {
            next = low;
        } else if (next < low) {
            next = high;
        }
    }
    // Stored before the scroll message, which carries position_ and so must find the new value.
    position_ = clamp(next);
    scroll(station, self, platform::kSbThumbPosition);
}

platform::LResult UpDownControl::handle(WindowStation& station, Window& self, std::uint32_t message,
                                        platform::WParam wParam, platform::LParam lParam) {
    switch (message) {
        case platform::kUdmSetRange:
            // The 16-bit form packs the upper end in the low word and the lower end in the high
            // word; both are signed, so negative ends survive.
            upper_ =
                static_cast<std::int16_t>(platform::loWord(static_cast<std::uintptr_t>(lParam)));
            lower_ =
                static_cast<std::int16_t>(platform::hiWord(static_cast<std::uintptr_t>(lParam)));
            return 0;
        case platform::kUdmGetRange:
            return platform::makeLParam(static_cast<std::uint16_t>(upper_),
                                        static_cast<std::uint16_t>(lower_));
        case platform::kUdmSetRange32:
            lower_ = static_cast<int>(static_cast<std::intptr_t>(wParam));
            upper_ = static_cast<int>(lParam);
            return 0;
        case platform::kUdmGetRange32:
            // Either pointer may be null when the caller wants only one end.
            if (auto* low = reinterpret_cast<int*>(wParam)) {
                *low = lower_;
            }
            if (auto* high = reinterpret_cast<int*>(lParam)) {
                *high = upper_;
            }
            return 0;
        case platform::kUdmSetPos: {
            const int old = position_;
            // The low word is taken as signed: 0xFFFF means -1, which a range of 0 to 100 turns
            // into 0.
            position_ = clamp(
                static_cast<std::int16_t>(platform::loWord(static_cast<std::uintptr_t>(lParam))));
            // Cut to 16 unsigned bits so that the high half of the result stays zero: a former
            // position of -1 returns 65535. The 32-bit form returns the full value.
            return static_cast<std::uint16_t>(old);
        }
        case platform::kUdmGetPos:
            return static_cast<std::uint16_t>(position_);
        case platform::kUdmSetPos32: {
            const int old = position_;
            position_ = clamp(static_cast<int>(lParam));
            return old;
        }
        case platform::kUdmGetPos32:
            if (auto* error = reinterpret_cast<int*>(lParam)) {
                *error = 0;
            }
            return position_;
        case platform::kUdmSetBuddy: {
            const platform::Hwnd old = buddy_;
            buddy_ = platform::Hwnd{static_cast<std::uint32_t>(wParam)};
            return static_cast<platform::LResult>(old.value);
        }
        case platform::kUdmGetBuddy:
            return static_cast<platform::LResult>(buddy_.value);
        case platform::kWmLButtonDown: {
            const platform::Rect client = station.windows().clientRect(self);
            const auto x =
                static_cast<std::int16_t>(platform::loWord(static_cast<std::uintptr_t>(lParam)));
            const auto y =
                static_cast<std::int16_t>(platform::hiWord(static_cast<std::uintptr_t>(lParam)));
            // Up is the right half when horizontal and the top half when vertical. In a control 20
            // high, y = 9 is up and y = 10 is down, the same split paint uses.
            const bool up = (self.style & platform::kUdsHorz) != 0 ? x >= client.right / 2
                                                                   : y < client.bottom / 2;
            tapped(station, self, false);
            // The flags are set before press calls the parent, so a repaint during that call
            // already shows the arrow held down.
            pressed_ = true;
            pressedUp_ = up;
            station.placement().invalidate(self, false);
            press(station, self, up);
            return 0;
        }
        case platform::kWmLButtonUp:
            // The end of the scroll is sent only for a press that began here, once for each press.
            if (pressed_) {
                pressed_ = false;
                station.placement().invalidate(self, false);
                scroll(station, self, platform::kSbEndScroll);
            }
            return 0;
        default:
            return commonMessage(station, self, message, wParam, lParam);
    }
}

// Draws the two halves as separate buttons. pressedUp_ keeps its value after the release, so it
// counts only together with pressed_.
void UpDownControl::paint(WindowStation& station, Window& self) const {
    ControlPaint paint(station, self, 0);
    const platform::Rect r = paint.client();
    const bool enabled = paint.enabled();
    if ((self.style & platform::kUdsHorz) != 0) {
        const std::int32_t mid = r.width() / 2;
        paint.draw().arrowButton({r.left, r.top, mid, r.bottom}, Direction::Left,
                                 {.pressed = pressed_ && !pressedUp_, .enabled = enabled});
        paint.draw().arrowButton({mid, r.top, r.right, r.bottom}, Direction::Right,
                                 {.pressed = pressed_ && pressedUp_, .enabled = enabled});
        return;
    }
    const std::int32_t mid = r.height() / 2;
    paint.draw().arrowButton({r.left, r.top, r.right, mid}, Direction::Up,
                             {.pressed = pressed_ && pressedUp_, .enabled = enabled});
    paint.draw().arrowButton({r.left, mid, r.right, r.bottom}, Direction::Down,
                             {.pressed = pressed_ && !pressedUp_, .enabled = enabled});
}

void UpDownControl::describe(WindowStation&, const Window&, ControlState& state) const {
    state.kind = "updown";
    // The ends are given as they were set, so a reversed range shows a minimum above its maximum.
    state.rangeMin = lower_;
    state.rangeMax = upper_;
    state.position = position_;
}

}  // namespace sim::ui
