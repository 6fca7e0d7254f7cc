#pragma once
// Buttons: push buttons (plain, default, two-line), check boxes and radio buttons (auto or
// not), and group boxes, by the button type in the low bits of the style.
//
// A click (press and release on the button) sends the parent kBnClicked. An auto check box
// toggles first; an auto radio button checks itself and clears the other auto radio buttons of
// its group: the siblings from the nearest one at or before it that starts a group (kWsGroup)
// up to the next that starts one. Setting a check with kBmSetCheck changes only that button.
// Group boxes take no clicks.
#include "sim/ui/controls/control.h"

namespace sim::ui {

class ButtonControl final : public Control {
public:
    platform::LResult handle(WindowStation& station, Window& self, std::uint32_t message,
                             platform::WParam wParam, platform::LParam lParam) override;
    void describe(WindowStation& station, const Window& self, ControlState& state) const override;

private:
    void click(WindowStation& station, Window& self);
    void clearGroup(WindowStation& station, Window& self);

    std::uint32_t check_ = platform::kBstUnchecked;
    bool pushed_ = false;
};

}  // namespace sim::ui
