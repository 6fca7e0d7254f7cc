#pragma once
// Tab controls: items with text, an image index and data, one row of tabs along the top, and
// the current selection (the first item inserted becomes it). A person tapping another tab
// makes the control ask the parent (kTcnSelChanging, which it may refuse), select it and report
// kTcnSelChange, once per change; tapping the tab already selected reports no change. Every
// tap ends with kNmClick. Selecting from the program (kTcmSetCurSel) reports nothing.
//
// Tab widths: the item width for kTcsFixedWidth, otherwise the text's width plus the padding on
// both sides, and never less than the minimum tab width.
//
// When the tabs are wider than the control, two scroll arrows stand at the right end of the row
// and the row shows from its first visible tab; tabs beyond the arrows are cut off. Choosing a
// tab scrolls it into view. The chosen tab is drawn raised and joined to the page area below.
#include <string>
#include <vector>

#include "sim/ui/controls/control.h"

namespace sim::ui {

class TabControl final : public Control {
public:
    platform::LResult handle(WindowStation& station, Window& self, std::uint32_t message,
                             platform::WParam wParam, platform::LParam lParam) override;
    void describe(WindowStation& station, const Window& self, ControlState& state) const override;
    void paint(WindowStation& station, Window& self) const override;

private:
    struct Item {
        std::u16string text;
        int image = -1;
        platform::LParam data = 0;
    };
    void tap(WindowStation& station, Window& self, int index);
    void press(WindowStation& station, Window& self, std::int32_t x, std::int32_t y);
    // The tabs where they are drawn: the row shifted to its first visible tab.
    std::vector<platform::Rect> layout(WindowStation& station, const Window& self) const;
    std::vector<platform::Rect> row(WindowStation& station, const Window& self) const;
    bool scrolls(WindowStation& station, const Window& self) const;
    platform::Rect arrows(WindowStation& station, const Window& self) const;
    void showSelection(WindowStation& station, const Window& self);
    std::int32_t rowHeight(WindowStation& station, const Window& self) const;
    void setItem(Item& item, const platform::TcItem& from);

    std::vector<Item> items_;
    int selection_ = -1;
    std::int32_t itemWidth_ = 0;
    std::int32_t itemHeight_ = 0;
    std::int32_t padX_ = 6;
    std::int32_t padY_ = 3;
    std::int32_t minWidth_ = -1;  // -1: the control's own default
    int firstVisible_ = 0;
};

}  // namespace sim::ui
