#pragma once
// Tab controls: items with text, an image index and data, one row of tabs along the top, and
// the current selection (the first item inserted becomes it). A person tapping another tab
// makes the control ask the parent (kTcnSelChanging, which it may refuse), select it and report
// kTcnSelChange, once per change; tapping the tab already selected reports no change. Every
// tap ends with kNmClick. Selecting from the program (kTcmSetCurSel) reports nothing.
//
// Tab widths: the item width for kTcsFixedWidth, otherwise the text's width plus the padding on
// both sides, and never less than the minimum tab width.
#include <string>
#include <vector>

#include "sim/ui/controls/control.h"

namespace sim::ui {

class TabControl final : public Control {
public:
    platform::LResult handle(WindowStation& station, Window& self, std::uint32_t message,
                             platform::WParam wParam, platform::LParam lParam) override;
    void describe(WindowStation& station, const Window& self, ControlState& state) const override;

private:
    struct Item {
        std::u16string text;
        int image = -1;
        platform::LParam data = 0;
    };
    void tap(WindowStation& station, Window& self, int index);
    std::vector<platform::Rect> layout(WindowStation& station, const Window& self) const;
    std::int32_t rowHeight(WindowStation& station, const Window& self) const;
    void setItem(Item& item, const platform::TcItem& from);

    std::vector<Item> items_;
    int selection_ = -1;
    std::int32_t itemWidth_ = 0;
    std::int32_t itemHeight_ = 0;
    std::int32_t padX_ = 6;
    std::int32_t padY_ = 3;
    std::int32_t minWidth_ = -1;  // -1: the control's own default
};

}  // namespace sim::ui
