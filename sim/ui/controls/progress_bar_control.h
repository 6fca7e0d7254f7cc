#pragma once
// Progress bars: a range (0 to 100 at first), a step (10 at first) and a position held within
// the range. Stepping past the upper end starts again from the lower one, as the platform's
// bar does. Each message returns the former value it changed. It paints the part done as a
// smooth bar (kPbsSmooth) or as blocks.
#include "sim/ui/controls/control.h"

namespace sim::ui {

class ProgressBarControl final : public Control {
public:
    platform::LResult handle(WindowStation& station, Window& self, std::uint32_t message,
                             platform::WParam wParam, platform::LParam lParam) override;
    void describe(WindowStation& station, const Window& self, ControlState& state) const override;
    void paint(WindowStation& station, Window& self) const override;

private:
    platform::LResult setRange(int low, int high);

    int low_ = 0;
    int high_ = 100;
    int position_ = 0;
    int step_ = 10;
};

}  // namespace sim::ui
