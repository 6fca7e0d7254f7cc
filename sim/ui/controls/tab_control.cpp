#include "sim/ui/controls/tab_control.h"

#include <algorithm>
#include <cstdlib>

#include "platform/controls.h"
#include "sim/ui/internal_messages.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

namespace {
// The platform's default minimum tab width, in average characters.
constexpr std::int32_t kDefaultMinChars = 6;
}  // namespace

void TabControl::setItem(Item& item, const platform::TcItem& from) {
    if ((from.mask & platform::kTcifText) != 0) {
        item.text = from.pszText != nullptr ? from.pszText : u"";
    }
    if ((from.mask & platform::kTcifImage) != 0) {
        item.image = from.iImage;
    }
    if ((from.mask & platform::kTcifParam) != 0) {
        item.data = from.lParam;
    }
}

std::int32_t TabControl::rowHeight(WindowStation& station, const Window& self) const {
    if (itemHeight_ > 0) {
        return itemHeight_;
    }
    const platform::LogFont* font = station.fonts().find(self.font);
    const std::int32_t text =
        font != nullptr && font->lfHeight != 0 ? std::abs(font->lfHeight) : 16;
    return text + 2 * padY_ + 2;
}

std::vector<platform::Rect> TabControl::layout(WindowStation& station, const Window& self) const {
    std::vector<platform::Rect> rects;
    const std::int32_t average = station.fonts().averageCharWidth(self.font);
    const std::int32_t minimum = minWidth_ >= 0 ? minWidth_ : kDefaultMinChars * average;
    const std::int32_t height = rowHeight(station, self);
    std::int32_t x = 0;
    for (const Item& item : items_) {
        std::int32_t width =
            (self.style & platform::kTcsFixedWidth) != 0 && itemWidth_ > 0
                ? itemWidth_
                : static_cast<std::int32_t>(item.text.size()) * average + 2 * padX_;
        width = std::max(width, minimum);
        rects.push_back({x, 0, x + width, height});
        x += width;
    }
    return rects;
}

platform::LResult TabControl::handle(WindowStation& station, Window& self, std::uint32_t message,
                                     platform::WParam wParam, platform::LParam lParam) {
    const auto index = static_cast<std::intptr_t>(wParam);
    const bool inRange = index >= 0 && static_cast<std::size_t>(index) < items_.size();
    switch (message) {
        case platform::kTcmInsertItem: {
            const auto* from = reinterpret_cast<const platform::TcItem*>(lParam);
            if (from == nullptr || index < 0) {
                return -1;
            }
            const std::size_t at =
                std::min<std::size_t>(static_cast<std::size_t>(index), items_.size());
            Item item;
            setItem(item, *from);
            items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
            if (selection_ < 0) {
                selection_ = 0;
            } else if (static_cast<std::size_t>(selection_) >= at && items_.size() > 1) {
                ++selection_;
            }
            station.placement().invalidate(self, false);
            return static_cast<platform::LResult>(at);
        }
        case platform::kTcmSetItem:
        case platform::kTcmGetItem: {
            auto* item = reinterpret_cast<platform::TcItem*>(lParam);
            if (item == nullptr || !inRange) {
                return 0;
            }
            Item& mine = items_[static_cast<std::size_t>(index)];
            if (message == platform::kTcmSetItem) {
                setItem(mine, *item);
                return 1;
            }
            if ((item->mask & platform::kTcifText) != 0 && item->pszText != nullptr &&
                item->cchTextMax > 0) {
                DefaultProcedure::copyText(mine.text,
                                           static_cast<platform::WParam>(item->cchTextMax),
                                           reinterpret_cast<platform::LParam>(item->pszText));
            }
            if ((item->mask & platform::kTcifImage) != 0) {
                item->iImage = mine.image;
            }
            if ((item->mask & platform::kTcifParam) != 0) {
                item->lParam = mine.data;
            }
            return 1;
        }
        case platform::kTcmGetItemCount:
            return static_cast<platform::LResult>(items_.size());
        case platform::kTcmDeleteItem:
            if (!inRange) {
                return 0;
            }
            items_.erase(items_.begin() + index);
            if (selection_ == index) {
                selection_ = -1;
            } else if (selection_ > index) {
                --selection_;
            }
            return 1;
        case platform::kTcmDeleteAllItems:
            items_.clear();
            selection_ = -1;
            return 1;
        case platform::kTcmGetCurSel:
            return selection_;
        case platform::kTcmSetCurSel: {
            if (!inRange) {
                return -1;
            }
            const int old = selection_;
            selection_ = static_cast<int>(index);
            station.placement().invalidate(self, true);
            return old;
        }
        case platform::kTcmSetItemSize: {
            const platform::LResult old = platform::makeLParam(
                static_cast<std::uint16_t>(itemWidth_), static_cast<std::uint16_t>(itemHeight_));
            itemWidth_ = platform::loWord(static_cast<std::uintptr_t>(lParam));
            itemHeight_ = platform::hiWord(static_cast<std::uintptr_t>(lParam));
            return old;
        }
        case platform::kTcmSetPadding:
            padX_ = platform::loWord(static_cast<std::uintptr_t>(lParam));
            padY_ = platform::hiWord(static_cast<std::uintptr_t>(lParam));
            return 0;
        case platform::kTcmSetMinTabWidth: {
            const std::int32_t old =
                minWidth_ >= 0 ? minWidth_
                               : kDefaultMinChars * station.fonts().averageCharWidth(self.font);
            minWidth_ = static_cast<std::int32_t>(lParam);
            return old;
        }
        case platform::kTcmGetItemRect: {
            auto* rect = reinterpret_cast<platform::Rect*>(lParam);
            if (rect == nullptr || !inRange) {
                return 0;
            }
            *rect = layout(station, self)[static_cast<std::size_t>(index)];
            return 1;
        }
        case platform::kTcmAdjustRect: {
            auto* rect = reinterpret_cast<platform::Rect*>(lParam);
            if (rect == nullptr) {
                return 0;
            }
            const std::int32_t top = rowHeight(station, self) + 2;
            const std::int32_t sign = wParam != 0 ? -1 : 1;
            rect->left += sign * 2;
            rect->right -= sign * 2;
            rect->top += sign * top;
            rect->bottom -= sign * 2;
            return 0;
        }
        case kWmSimChooseTab:
            if (inRange) {
                tap(station, self, static_cast<int>(index));
            }
            return 0;
        case platform::kWmLButtonDown: {
            const auto x =
                static_cast<std::int16_t>(platform::loWord(static_cast<std::uintptr_t>(lParam)));
            const auto y =
                static_cast<std::int16_t>(platform::hiWord(static_cast<std::uintptr_t>(lParam)));
            const std::vector<platform::Rect> rects = layout(station, self);
            for (std::size_t i = 0; i < rects.size(); ++i) {
                const platform::Rect& r = rects[i];
                if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                    tap(station, self, static_cast<int>(i));
                    break;
                }
            }
            return 0;
        }
        default:
            return commonMessage(station, self, message, wParam, lParam);
    }
}

void TabControl::tap(WindowStation& station, Window& self, int index) {
    const platform::Hwnd handle = self.handle;
    tapped(station, self, true);
    if (station.windows().find(handle) == nullptr) {
        return;
    }
    if (index != selection_) {
        platform::NmHdr asking;
        if (notifyParent(station, self, asking, platform::kTcnSelChanging) == 0 &&
            station.windows().find(handle) != nullptr) {
            selection_ = index;
            station.placement().invalidate(self, true);
            platform::NmHdr changed;
            notifyParent(station, self, changed, platform::kTcnSelChange);
        }
    }
    if (station.windows().find(handle) != nullptr) {
        platform::NmHdr click;
        notifyParent(station, self, click, platform::kNmClick);
    }
}

void TabControl::describe(WindowStation& station, const Window& self, ControlState& state) const {
    state.kind = "tab";
    state.selection = selection_;
    for (const Item& item : items_) {
        state.items.push_back(item.text);
    }
    state.itemRects = layout(station, self);
}

}  // namespace sim::ui
