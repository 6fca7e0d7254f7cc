#pragma once
// Statics: text (left, right or centred), bitmaps and icons. A static with kSsNotify reports a
// tap to its parent as kStnClicked; without it, it takes no taps. A picture from a template
// remembers the resource it names until an image is set.
#include "sim/ui/controls/control.h"

namespace sim::ui {

class StaticControl final : public Control {
public:
    platform::LResult handle(WindowStation& station, Window& self, std::uint32_t message,
                             platform::WParam wParam, platform::LParam lParam) override;
    void describe(WindowStation& station, const Window& self, ControlState& state) const override;

    void setImageResource(std::uint32_t id) { imageResource_ = id; }

private:
    std::uint32_t imageResource_ = 0;
    std::uint32_t image_ = 0;
    bool pressed_ = false;
};

}  // namespace sim::ui
