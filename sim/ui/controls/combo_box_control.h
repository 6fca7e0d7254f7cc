#pragma once
// Combo boxes, as drop-down lists: items with their data, the selection (-1 for none). A person
// choosing an item drops the list (kCbnDropDown), selects (kCbnSelChange, only when the
// selection changes), and closes it (kCbnSelEndOk, kCbnCloseUp); the focus comes with
// kCbnSetFocus. Selecting an index that does not exist clears the selection and fails.
//
// As on the platform, the template's height is the height of the box with its list open; the
// window itself is as high as the closed box (one item of its font), and the open list hangs
// below it (above, where the screen ends) over whatever is there, with a scroll bar when its
// items do not all fit. A tap on the closed box opens the list; a tap on an item chooses it; a
// tap anywhere else closes it unchanged (kCbnSelEndCancel, kCbnCloseUp).
#include <string>
#include <vector>

#include "sim/ui/controls/control.h"
#include "sim/ui/gdi/painter.h"

namespace sim::ui {

class ComboBoxControl final : public Control {
public:
    platform::LResult handle(WindowStation& station, Window& self, std::uint32_t message,
                             platform::WParam wParam, platform::LParam lParam) override;
    void describe(WindowStation& station, const Window& self, ControlState& state) const override;
    void paint(WindowStation& station, Window& self) const override;

    bool isOpen() const { return dropped_; }
    // The open list on the screen, and how to draw it there (the screen's own pixels).
    platform::Rect listRect(WindowStation& station, const Window& self) const;
    void paintList(WindowStation& station, const Window& self, gdi::Painter& screen) const;
    // How wide the open list's items may be before the list cuts them.
    std::int32_t itemTextWidth(WindowStation& station, const Window& self) const;

private:
    struct Item {
        std::u16string text;
        platform::LParam data = 0;
    };
    platform::LResult insert(const Window& self, std::intptr_t index, const char16_t* text);
    void choose(WindowStation& station, Window& self, int index);
    void open(WindowStation& station, Window& self);
    void close(WindowStation& station, Window& self, bool chosen);
    void tap(WindowStation& station, Window& self, std::int32_t x, std::int32_t y);
    void fitHeight(WindowStation& station, Window& self);
    std::int32_t itemHeight(WindowStation& station, const Window& self) const;
    std::int32_t shownItems(WindowStation& station, const Window& self) const;
    bool valid(std::intptr_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < items_.size();
    }

    std::vector<Item> items_;
    int selection_ = -1;
    bool dropped_ = false;
    std::int32_t droppedHeight_ = 0;  // the box with its list open, as the template gives it
    int topIndex_ = 0;                // the first item the open list shows
};

}  // namespace sim::ui
