#include "sim/ui/controls/combo_box_control.h"

#include "platform/controls.h"
#include "sim/fs/fs_name.h"
#include "sim/ui/internal_messages.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

platform::LResult ComboBoxControl::insert(const Window& self, std::intptr_t index,
                                          const char16_t* text) {
    Item item{text != nullptr ? text : u"", 0};
    std::size_t at = items_.size();
    if (index >= 0) {
        if (static_cast<std::size_t>(index) > items_.size()) {
            return platform::kCbErr;
        }
        at = static_cast<std::size_t>(index);
    } else if ((self.style & platform::kCbsSort) != 0) {
        at = 0;
        while (at < items_.size() && fs::compareNames(items_[at].text, item.text) <= 0) {
            ++at;
        }
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    if (selection_ >= static_cast<int>(at)) {
        ++selection_;
    }
    return static_cast<platform::LResult>(at);
}

platform::LResult ComboBoxControl::handle(WindowStation& station, Window& self,
                                          std::uint32_t message, platform::WParam wParam,
                                          platform::LParam lParam) {
    const auto index = static_cast<std::intptr_t>(wParam);
    switch (message) {
        case platform::kCbAddString:
            return insert(self, -1, reinterpret_cast<const char16_t*>(lParam));
        case platform::kCbInsertString:
            return insert(self, index, reinterpret_cast<const char16_t*>(lParam));
        case platform::kCbDeleteString:
            if (!valid(index)) {
                return platform::kCbErr;
            }
            items_.erase(items_.begin() + index);
            if (selection_ == index) {
                selection_ = -1;
            } else if (selection_ > index) {
                --selection_;
            }
            return static_cast<platform::LResult>(items_.size());
        case platform::kCbResetContent:
            items_.clear();
            selection_ = -1;
            return 0;
        case platform::kCbGetCount:
            return static_cast<platform::LResult>(items_.size());
        case platform::kCbGetCurSel:
            return selection_;
        case platform::kCbSetCurSel:
            station.placement().invalidate(self, false);
            if (!valid(index)) {
                selection_ = -1;
                return platform::kCbErr;
            }
            selection_ = static_cast<int>(index);
            return selection_;
        case platform::kCbGetLbText: {
            if (!valid(index)) {
                return platform::kCbErr;
            }
            auto* out = reinterpret_cast<char16_t*>(lParam);
            const std::u16string& text = items_[static_cast<std::size_t>(index)].text;
            if (out != nullptr) {
                std::copy(text.begin(), text.end(), out);
                out[text.size()] = u'\0';
            }
            return static_cast<platform::LResult>(text.size());
        }
        case platform::kCbGetLbTextLen:
            return valid(index) ? static_cast<platform::LResult>(
                                      items_[static_cast<std::size_t>(index)].text.size())
                                : platform::kCbErr;
        case platform::kCbGetItemData:
            return valid(index) ? items_[static_cast<std::size_t>(index)].data : platform::kCbErr;
        case platform::kCbSetItemData:
            if (!valid(index)) {
                return platform::kCbErr;
            }
            items_[static_cast<std::size_t>(index)].data = lParam;
            return 0;
        case platform::kCbFindStringExact: {
            const auto* text = reinterpret_cast<const char16_t*>(lParam);
            if (text == nullptr || items_.empty()) {
                return platform::kCbErr;
            }
            const std::size_t n = items_.size();
            const std::size_t first = index < 0 ? 0 : (static_cast<std::size_t>(index) + 1) % n;
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t i = (first + k) % n;
                if (fs::namesEqual(items_[i].text, text)) {
                    return static_cast<platform::LResult>(i);
                }
            }
            return platform::kCbErr;
        }
        case platform::kCbGetDroppedState:
            return dropped_ ? 1 : 0;
        case platform::kWmGetText:
            return DefaultProcedure::copyText(
                selection_ >= 0 ? items_[static_cast<std::size_t>(selection_)].text : u"", wParam,
                lParam);
        case platform::kWmGetTextLength:
            return selection_ >= 0 ? static_cast<platform::LResult>(
                                         items_[static_cast<std::size_t>(selection_)].text.size())
                                   : 0;
        case platform::kWmSetFocus:
        case platform::kWmKillFocus:
            notifyParent(station, self,
                         message == platform::kWmSetFocus ? platform::kCbnSetFocus
                                                          : platform::kCbnKillFocus);
            return 0;
        case kWmSimChooseItem:
            if (valid(index)) {
                choose(station, self, static_cast<int>(index));
            }
            return 0;
        default:
            return commonMessage(station, self, message, wParam, lParam);
    }
}

void ComboBoxControl::choose(WindowStation& station, Window& self, int index) {
    const platform::Hwnd handle = self.handle;
    WindowManager& windows = station.windows();
    tapped(station, self, true);
    // Each report may make the parent change this control; it is looked up again after each.
    auto report = [&](std::uint16_t code) {
        if (Window* w = windows.find(handle)) {
            notifyParent(station, *w, code);
        }
    };
    if (windows.find(handle) == nullptr) {
        return;
    }
    dropped_ = true;
    report(platform::kCbnDropDown);
    if (windows.find(handle) == nullptr) {
        return;
    }
    if (index != selection_ && valid(index)) {
        selection_ = index;
        station.placement().invalidate(self, false);
        report(platform::kCbnSelChange);
    }
    dropped_ = false;
    report(platform::kCbnSelEndOk);
    report(platform::kCbnCloseUp);
}

void ComboBoxControl::describe(WindowStation&, const Window&, ControlState& state) const {
    state.kind = "combobox";
    state.selection = selection_;
    state.dropped = dropped_;
    for (const Item& item : items_) {
        state.items.push_back(item.text);
    }
}

}  // namespace sim::ui
