#include "sim/ui/controls/static_control.h"

#include "platform/controls.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

platform::LResult StaticControl::handle(WindowStation& station, Window& self, std::uint32_t message,
                                        platform::WParam wParam, platform::LParam lParam) {
    switch (message) {
        case platform::kStmSetImage:
        case platform::kStmSetIcon: {
            const std::uint32_t old = image_;
            image_ = static_cast<std::uint32_t>(message == platform::kStmSetIcon ? wParam : lParam);
            station.placement().invalidate(self, false);
            return old;
        }
        case platform::kStmGetImage:
        case platform::kStmGetIcon:
            return image_;
        case platform::kWmLButtonDown:
            pressed_ = (self.style & platform::kSsNotify) != 0;
            if (pressed_) {
                tapped(station, self, false);
            }
            return 0;
        case platform::kWmLButtonUp:
            if (pressed_) {
                pressed_ = false;
                notifyParent(station, self, platform::kStnClicked);
            }
            return 0;
        default:
            return commonMessage(station, self, message, wParam, lParam);
    }
}

void StaticControl::describe(WindowStation&, const Window& self, ControlState& state) const {
    switch (self.style & platform::kSsTypeMask) {
        case platform::kSsBitmap:
            state.kind = "bitmap";
            break;
        case platform::kSsIcon:
            state.kind = "icon";
            break;
        default:
            state.kind = "static";
            break;
    }
    state.imageResource = imageResource_;
    state.imageHandle = image_;
}

}  // namespace sim::ui
