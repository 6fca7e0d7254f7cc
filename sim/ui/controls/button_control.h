#pragma once
// Buttons: push buttons (plain, default, two-line), check boxes and radio buttons (auto or
// not), and group boxes, by the button type in the low bits of the style.
//
// A click (press and release on the button) sends the parent kBnClicked. An auto check box
// toggles first; an auto radio button checks itself and clears the other auto radio buttons of
// its group: the siblings from the nearest one at or before it that starts a group (kWsGroup)
// up to the next that starts one. Setting a check with kBmSetCheck changes only that button.
// Group boxes take no clicks.
//
// Each paints itself: a push button's face (pressed, default, greyed) with its text centred
// (broken into lines when two-line); a check box's or radio button's mark beside its text; a
// group box's frame with its title at the left, centre or right as its style says. Check boxes,
// radio buttons and group boxes take their colours from the parent (kWmCtlColorStatic).
#include "sim/ui/controls/control.h"

namespace sim::ui {

class ButtonControl final : public Control {
public:
    platform::LResult handle(WindowStation& station, Window& self, std::uint32_t message,
                             platform::WParam wParam, platform::LParam lParam) override;
    void describe(WindowStation& station, const Window& self, ControlState& state) const override;
    void paint(WindowStation& station, Window& self) const override;

private:
    void click(WindowStation& station, Window& self);
    void paintPush(WindowStation& station, Window& self) const;
    void paintMark(WindowStation& station, Window& self, bool radio) const;
    void paintGroup(WindowStation& station, Window& self) const;
    void clearGroup(WindowStation& station, Window& self);

    std::uint32_t check_ = platform::kBstUnchecked;
    bool pushed_ = false;
};

}  // namespace sim::ui
