#include "sim/ui/controls/edit_control.h"

#include <algorithm>

#include "platform/controls.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

namespace {
bool multiLine(const Window& w) {
    return (w.style & platform::kEsMultiLine) != 0;
}
bool readOnly(const Window& w) {
    return (w.style & platform::kEsReadOnly) != 0;
}
}  // namespace

void EditControl::changed(WindowStation& station, Window& self) {
    station.placement().invalidate(self, false);
    const platform::Hwnd handle = self.handle;
    notifyParent(station, self, platform::kEnUpdate);
    if (Window* again = station.windows().find(handle)) {
        notifyParent(station, *again, platform::kEnChange);
    }
}

void EditControl::replaceSelection(Window& self, std::u16string_view text) {
    const std::size_t start = std::min({selStart_, selEnd_, self.text.size()});
    const std::size_t end = std::min(std::max(selStart_, selEnd_), self.text.size());
    self.text.replace(start, end - start, text);
    if (self.text.size() > limit_) {
        self.text.resize(limit_);
    }
    selStart_ = selEnd_ = std::min(start + text.size(), self.text.size());
}

platform::LResult EditControl::handle(WindowStation& station, Window& self, std::uint32_t message,
                                      platform::WParam wParam, platform::LParam lParam) {
    switch (message) {
        case platform::kWmSetText: {
            const auto* text = reinterpret_cast<const char16_t*>(lParam);
            self.text = text != nullptr ? text : u"";
            selStart_ = selEnd_ = 0;
            if (multiLine(self)) {
                station.placement().invalidate(self, false);
            } else {
                changed(station, self);
            }
            return 1;
        }
        case platform::kWmChar: {
            if (readOnly(self)) {
                return 0;
            }
            const auto c = static_cast<char16_t>(wParam);
            if (c == platform::kVkBack) {
                if (selStart_ == selEnd_ && selStart_ > 0 && selStart_ <= self.text.size()) {
                    --selStart_;
                }
                replaceSelection(self, u"");
            } else if (c == u'\r') {
                if (!multiLine(self)) {
                    return 0;
                }
                replaceSelection(self, u"\r\n");
            } else if (c >= 0x20) {
                const char16_t one[1] = {c};
                replaceSelection(self, std::u16string_view(one, 1));
            } else {
                return 0;
            }
            changed(station, self);
            return 0;
        }
        case platform::kEmReplaceSel: {
            const auto* text = reinterpret_cast<const char16_t*>(lParam);
            replaceSelection(self, text != nullptr ? text : u"");
            changed(station, self);
            return 0;
        }
        case platform::kEmSetSel: {
            const auto start = static_cast<std::intptr_t>(wParam);
            const auto end = static_cast<std::intptr_t>(lParam);
            const std::size_t size = self.text.size();
            if (start < 0) {
                selStart_ = selEnd_ = size;  // -1 removes the selection
            } else {
                selStart_ = std::min<std::size_t>(static_cast<std::size_t>(start), size);
                selEnd_ =
                    end < 0 ? size : std::min<std::size_t>(static_cast<std::size_t>(end), size);
            }
            return 0;
        }
        case platform::kEmGetSel: {
            if (auto* s = reinterpret_cast<std::uint32_t*>(wParam)) {
                *s = static_cast<std::uint32_t>(selStart_);
            }
            if (auto* e = reinterpret_cast<std::uint32_t*>(lParam)) {
                *e = static_cast<std::uint32_t>(selEnd_);
            }
            return platform::makeLParam(static_cast<std::uint16_t>(selStart_),
                                        static_cast<std::uint16_t>(selEnd_));
        }
        case platform::kEmLimitText:
            limit_ = wParam == 0 ? 30000 : static_cast<std::size_t>(wParam);
            return 0;
        case platform::kEmSetReadOnly:
            if (wParam != 0) {
                self.style |= platform::kEsReadOnly;
            } else {
                self.style &= ~platform::kEsReadOnly;
            }
            station.placement().invalidate(self, false);
            return 1;
        case platform::kEmGetLineCount:
            return 1 + std::count(self.text.begin(), self.text.end(), u'\n');
        case platform::kEmScrollCaret:
            return 1;
        case platform::kWmLButtonDown:
            tapped(station, self, true);
            return 0;
        case platform::kWmSetFocus:
        case platform::kWmKillFocus:
            notifyParent(
                station, self,
                message == platform::kWmSetFocus ? platform::kEnSetFocus : platform::kEnKillFocus);
            return 0;
        default:
            return commonMessage(station, self, message, wParam, lParam);
    }
}

void EditControl::describe(WindowStation&, const Window& self, ControlState& state) const {
    state.kind = "edit";
    state.readOnly = readOnly(self);
}

}  // namespace sim::ui
