#pragma once
// Combo boxes, as drop-down lists: items with their data, the selection (-1 for none). A person
// choosing an item drops the list (kCbnDropDown), selects (kCbnSelChange, only when the
// selection changes), and closes it (kCbnSelEndOk, kCbnCloseUp); the focus comes with
// kCbnSetFocus. Selecting an index that does not exist clears the selection and fails.
#include <string>
#include <vector>

#include "sim/ui/controls/control.h"

namespace sim::ui {

class ComboBoxControl final : public Control {
public:
    platform::LResult handle(WindowStation& station, Window& self, std::uint32_t message,
                             platform::WParam wParam, platform::LParam lParam) override;
    void describe(WindowStation& station, const Window& self, ControlState& state) const override;

private:
    struct Item {
        std::u16string text;
        platform::LParam data = 0;
    };
    platform::LResult insert(const Window& self, std::intptr_t index, const char16_t* text);
    void choose(WindowStation& station, Window& self, int index);
    bool valid(std::intptr_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < items_.size();
    }

    std::vector<Item> items_;
    int selection_ = -1;
    bool dropped_ = false;
};

}  // namespace sim::ui
