#pragma once
// Up-down controls without a buddy. The range runs from a lower to an upper limit, by default
// 100 down to 0, and the up arrow moves towards the upper limit: with the default range it
// proposes a change of -1. Every arrow press asks the parent first (kUdnDeltaPos, which it may
// refuse or alter); then the position moves, held within the range (or wrapping round with
// kUdsWrap), and the parent hears kWmVScroll (kWmHScroll with kUdsHorz) with the new position;
// the release ends with kSbEndScroll. It paints two arrow buttons (one above the other, side
// by side with kUdsHorz), the one held down pressed.
#include "sim/ui/controls/control.h"

namespace sim::ui {

class UpDownControl final : public Control {
public:
    platform::LResult handle(WindowStation& station, Window& self, std::uint32_t message,
                             platform::WParam wParam, platform::LParam lParam) override;
    void describe(WindowStation& station, const Window& self, ControlState& state) const override;
    void paint(WindowStation& station, Window& self) const override;

private:
    void press(WindowStation& station, Window& self, bool up);
    int clamp(int position) const;
    void scroll(WindowStation& station, const Window& self, std::uint16_t code);

    int lower_ = 100;
    int upper_ = 0;
    int position_ = 0;
    platform::Hwnd buddy_;
    bool pressed_ = false;
    bool pressedUp_ = false;
};

}  // namespace sim::ui
