#pragma once
// The shell's menu bar: an empty bar at the bottom of the screen. It has soft keys on the
// device; the kit only ever makes empty ones, so it shows only the bar and the input panel's
// keyboard button in its middle, and takes no taps.
#include "sim/ui/controls/control.h"

namespace sim::ui {

class MenuBarControl final : public Control {
public:
    platform::LResult handle(WindowStation& station, Window& self, std::uint32_t message,
                             platform::WParam wParam, platform::LParam lParam) override {
        return commonMessage(station, self, message, wParam, lParam);
    }
    void describe(WindowStation&, const Window&, ControlState& state) const override {
        state.kind = "menubar";
    }
    void paint(WindowStation& station, Window& self) const override;

};

}  // namespace sim::ui
