/*
 * Implements a progress bar whose range, position and step live in the control. Messages that move
 * the position leave the switch for a shared ending, which repaints if the value changed and
 * returns the previous position; the others return directly. The range ends may come in either
 * order: they are stored as given, and the arithmetic works on their minimum and maximum.
 */
#include "sim/ui/controls/progress_bar_control.h"

#include <algorithm>

#include "platform/controls.h"
#include "sim/ui/controls/control_paint.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

// Returns the old ends packed into 16 bits each and pulls the position into the new range:
// position 80 becomes 50 when 0 to 100 shrinks to 0 to 50.
platform::LResult ProgressBarControl::setRange(int low, int high) {
    const platform::LResult old =
        platform::makeLParam(static_cast<std::uint16_t>(low_), static_cast<std::uint16_t>(high_));
    low_ = low;
    high_ = high;
    position_ = std::clamp(position_, std::min(low_, high_), std::max(low_, high_));
    return old;
}

platform::LResult ProgressBarControl::handle(WindowStation& station, Window& self,
                                             std::uint32_t message, platform::WParam wParam,
                                             platform::LParam lParam) {
    const int old = position_;
    const int low = std::min(low_, high_), high = std::max(low_, high_);
    switch (message) {
        // This form packs both ends into lParam as 16-bit words; kPbmSetRange32 takes full
        // integers, so it can also carry negative ends.
        case platform::kPbmSetRange:
            return setRange(platform::loWord(static_cast<std::uintptr_t>(lParam)),
                            platform::hiWord(static_cast<std::uintptr_t>(lParam)));
        case platform::kPbmSetRange32:
            return setRange(static_cast<int>(static_cast<std::intptr_t>(wParam)),
                            static_cast<int>(lParam));
        case platform::kPbmGetRange:
            return wParam != 0 ? low_ : high_;
        case platform::kPbmSetPos:
            position_ = std::clamp(static_cast<int>(static_cast<std::intptr_t>(wParam)), low, high);
            break;
        case platform::kPbmDeltaPos:
            position_ = std::clamp(position_ + static_cast<int>(static_cast<std::intptr_t>(wParam)),
                                   low, high);
            break;
        case platform::kPbmSetStep: {
            const int oldStep = step_;
            step_ = static_cast<int>(static_cast<std::intptr_t>(wParam));
            return oldStep;
        }
        case platform::kPbmStepIt: {
            int next = position_ + step_;
            // Stepping past the end wraps round: from 95 with step 10 in 0 to 100, next is 105 and
            // becomes 5. Landing exactly on 100 stays there. The high > low test keeps the
            // remainder from dividing by zero, and a negative step stops at low through the clamp.
            if (next > high && high > low) {
                next = low + (next - low) % (high - low);
            }
            position_ = std::clamp(next, low, high);
            break;
        }
        case platform::kPbmGetPos:
            return position_;
        default:
            return commonMessage(station, self, message, wParam, lParam);
    }
    if (position_ != old) {
        station.placement().invalidate(self, false);
    }
    return old;
}

void ProgressBarControl::paint(WindowStation& station, Window& self) const {
    ControlPaint paint(station, self, 0);
    const Theme& theme = paint.theme();
    const platform::Rect r = paint.client();
    gdi::Painter& p = paint.painter();
    p.fill(r, theme.window);
    const int low = std::min(low_, high_), high = std::max(low_, high_);
    // An empty range shows just the background; going on would divide by zero.
    if (high <= low) {
        return;
    }
    const std::int32_t pad = theme.line;
    const platform::Rect bar{r.left + pad, r.top + pad, r.right - pad, r.bottom - pad};
    // The product is taken in 64 bits so that a large range cannot overflow it. A bar 200 wide at
    // position 20 of 0 to 50 fills 80.
    const std::int32_t done =
        static_cast<std::int32_t>(static_cast<std::int64_t>(bar.width()) * (position_ - low) /
                                  (high - low));
    if ((self.style & platform::kPbsSmooth) != 0) {
        p.fill({bar.left, bar.top, bar.left + done, bar.bottom}, theme.progress);
        return;
    }
    // Blocks two thirds as wide as the bar is high, a gap between them; the last may be cut.
    const std::int32_t block = std::max(2, bar.height() * 2 / 3);
    // With a bar 12 high and pad 1, blocks are 8 wide with a gap of 1. If done is 20, they start
    // at 0, 9 and 18, and the last is cut to 2.
    const std::int32_t gap = std::max(1, pad);
    for (std::int32_t x = bar.left; x < bar.left + done; x += block + gap) {
        p.fill({x, bar.top, std::min(x + block, bar.left + done), bar.bottom}, theme.progress);
    }
}

void ProgressBarControl::describe(WindowStation&, const Window&, ControlState& state) const {
    state.kind = "progress";
    state.rangeMin = low_;
    state.rangeMax = high_;
    state.position = position_;
    state.step = step_;
}

}  // namespace sim::ui
