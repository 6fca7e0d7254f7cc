/*
 * Keeps a list of tabs and a selection, and turns messages and taps into changes of both. All
 * geometry starts from one unscrolled row measured with the window's font; a shifted copy of it
 * serves painting, hit testing, item rectangles and the described state, so these agree on where a
 * tab is. Nothing measured is stored: only the sizes set by message and the index of the first
 * visible tab persist. Taps on a tab and the simulator's own choose message share one path that
 * notifies the parent, while selection by message bypasses it. The selection is -1 when no tab is
 * chosen.
 */
#include "sim/ui/controls/tab_control.h"

#include <algorithm>
#include <cstdlib>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "sim/ui/controls/control_paint.h"
#include "sim/ui/internal_messages.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

namespace {
// The platform's default minimum tab width, in average characters.
constexpr std::int32_t kDefaultMinChars = 6;
}  // namespace

// Copies only the fields the mask names, so an update of the text alone keeps the image and data.
// A null text pointer stores an empty text.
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
    // With a font 16 high and the initial padding of 3, the row is 16 + 6 + 2 = 24 high. An item
    // height above zero replaces this sum.
    return station.realFont(self.font)->metrics().height + 2 * padY_ + 2;
}

// Lays the tabs side by side from x = 0, ignoring scrolling. Each one starts where the former
// ends, so the last right edge is the width of the whole row, which the scrolling code relies on.
std::vector<platform::Rect> TabControl::row(WindowStation& station, const Window& self) const {
    std::vector<platform::Rect> rects;
    const gdi::RealFontPtr font = station.realFont(self.font);
    const std::int32_t average = font->dialogAverageWidth();
    // Zero is a real minimum here; only a negative value selects the default. With an average
    // character 6 wide the default is 36, so a text 20 wide plus 12 of padding gives 32 and is
    // widened to 36.
    const std::int32_t minimum = minWidth_ >= 0 ? minWidth_ : kDefaultMinChars * average;
    const std::int32_t height = rowHeight(station, self);
    std::int32_t x = 0;
    for (const Item& item : items_) {
        std::int32_t width = (self.style & platform::kTcsFixedWidth) != 0 && itemWidth_ > 0
                                 ? itemWidth_
                                 : font->width(item.text) + 2 * padX_;
        width = std::max(width, minimum);
        rects.push_back({x, 0, x + width, height});
        x += width;
    }
    return rects;
}

// Compares the unscrolled row with the client width, so the answer doesn't depend on the scroll
// position. A row that fits exactly doesn't scroll.
bool TabControl::scrolls(WindowStation& station, const Window& self) const {
    const std::vector<platform::Rect> all = row(station, self);
    return !all.empty() && all.back().right > station.windows().clientRect(self).right;
}

// One rectangle holds both arrows, each a square no taller than the row; its left edge is also
// where the visible tabs end. With a width of 200, a row 24 high, a scroll bar size of 16 and a
// line of 1 it is {168, 7, 200, 23}.
platform::Rect TabControl::arrows(WindowStation& station, const Window& self) const {
    const Theme& theme = *station.display().profile().theme;
    const std::int32_t width = station.windows().clientRect(self).right;
    const std::int32_t height = rowHeight(station, self);
    const std::int32_t side = std::min(theme.scrollBar, height);
    return {width - 2 * side, height - side - theme.line, width, height - theme.line};
}

std::vector<platform::Rect> TabControl::layout(WindowStation& station, const Window& self) const {
    std::vector<platform::Rect> rects = row(station, self);
    // An empty row must leave here, since the clamp below would otherwise get an upper bound of
    // -1, under its lower bound.
    if (rects.empty()) {
        return rects;
    }
    const int first = std::clamp(firstVisible_, 0, static_cast<int>(rects.size()) - 1);
    // Moves the first visible tab's left edge to 0, which gives the tabs before it negative
    // coordinates. A row that fits is never shifted, whatever firstVisible_ holds.
    const std::int32_t shift = scrolls(station, self) ? rects[static_cast<std::size_t>(first)].left : 0;
    for (platform::Rect& r : rects) {
        r.left -= shift;
        r.right -= shift;
    }
    return rects;
}

// Moves the first visible tab no further than needed to show the chosen one. It reads selection_,
// so it has to run after that is changed.
void TabControl::showSelection(WindowStation& station, const Window& self) {
    if (!scrolls(station, self) || selection_ < 0) {
        firstVisible_ = 0;
        return;
    }
    const std::vector<platform::Rect> all = row(station, self);
    const std::int32_t room = arrows(station, self).left;
    const auto chosen = static_cast<std::size_t>(selection_);
    if (selection_ < firstVisible_) {
        firstVisible_ = selection_;
    }
    // Drops tabs from the left until the chosen one ends before the arrows. With tabs 60 wide,
    // room for 168 and tab 4 chosen, its right edge is 300: starting at tab 2 needs 180, at tab 3
    // only 120, so 3 it is. The loop stops at the chosen tab itself, so one wider than the room
    // shows from its left edge.
    while (firstVisible_ < selection_ &&
           all[chosen].right - all[static_cast<std::size_t>(firstVisible_)].left > room) {
        ++firstVisible_;
    }
}

// The arrows are tested before the tabs because the shifted row runs on beneath them. A tap on an
// arrow scrolls by one tab and leaves the selection alone, without a notification.
void TabControl::press(WindowStation& station, Window& self, std::int32_t x, std::int32_t y) {
    const std::vector<platform::Rect> rects = layout(station, self);
    if (scrolls(station, self)) {
        const platform::Rect a = arrows(station, self);
        if (x >= a.left && x < a.right && y >= a.top && y < a.bottom) {
            const std::vector<platform::Rect> all = row(station, self);
            const bool back = x < (a.left + a.right) / 2;
            // Forward is possible only while the last tab still ends beyond the arrows' left edge;
            // paint uses the same test to enable the right arrow.
            const bool more = all.back().right - all[static_cast<std::size_t>(firstVisible_)].left > a.left;
            if (back && firstVisible_ > 0) {
                --firstVisible_;
            } else if (!back && more) {
                ++firstVisible_;
            }
            station.placement().invalidate(self, false);
            return;
        }
        if (x >= a.left) {
            return;  // the tabs beyond the arrows are out of reach
        }
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const platform::Rect& r = rects[i];
        // The right and bottom edges are excluded, so a border belongs to one tab: with tabs at 0
        // to 60 and 60 to 120, x = 60 picks the second.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            tap(station, self, static_cast<int>(i));
            break;
        }
    }
}

void TabControl::paint(WindowStation& station, Window& self) const {
    ControlPaint paint(station, self, 0);
    const Theme& theme = paint.theme();
    const std::uint32_t page = station.display().profile().dialogColor;
    gdi::Painter& p = paint.painter();
    const platform::Rect r = paint.client();
    p.fill(r, page);
    const std::int32_t line = theme.line;
    const std::int32_t height = rowHeight(station, self);
    // The page area under the row.
    p.frame({r.left, height, r.right, r.bottom}, theme.shadow, line);
    const std::vector<platform::Rect> rects = layout(station, self);
    const bool scrolling = scrolls(station, self);
    const std::int32_t room = scrolling ? arrows(station, self).left : r.right;
    // The tab shapes get a painter of their own, clipped to the part of the row before the arrows.
    // The clip is in target coordinates, hence the shift by the origin.
    gdi::DrawTarget rowTarget = p.target();
    rowTarget.clip = gdi::intersect(
        rowTarget.clip, gdi::offsetRect({r.left, r.top, room, r.bottom}, rowTarget.originX,
                                        rowTarget.originY));
    gdi::Painter tabs(rowTarget);
    auto drawTab = [&](std::size_t i) {
        const bool chosen = static_cast<int>(i) == selection_;
        const platform::Rect t = rects[i];
        // The chosen tab takes its full width and reaches one line below the row, over the top
        // edge of the page frame. The others are inset at the sides and start two lines lower,
        // which makes the chosen one look raised.
        const platform::Rect shape = chosen ? platform::Rect{t.left, t.top, t.right, height + line}
                                            : platform::Rect{t.left + line, t.top + 2 * line,
                                                             t.right - line, height};
        tabs.fillRoundRect(shape, theme.corner, chosen ? theme.darkShadow : theme.shadow);
        // Filling inside the outline leaves a border one line thick. For the chosen tab the fill
        // also covers the frame's top edge in the page colour, which joins the tab to the page.
        tabs.fill({shape.left + line, shape.top + line, shape.right - line,
                   chosen ? height + line : height},
                  chosen ? page : theme.tabInactive);
        // The text is drawn through the control's painter, not the clipped one, so its box is cut
        // to the visible part by hand. A partly hidden tab thus has its text centred in what can
        // be seen.
        const platform::Rect box{std::max(shape.left + line, r.left),
                                 shape.top, std::min(shape.right - line, room), height};
        if (box.right <= box.left) {
            return;
        }
        paint.text(items_[i].text, box,
                   platform::kDtSingleLine | platform::kDtCenter | platform::kDtVCenter,
                   paint.enabled() ? theme.windowText : theme.grayText);
    };
    // The other tabs come first and the chosen one last, so that its wider shape lies over its
    // neighbours. Tabs wholly outside the visible part are skipped.
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (static_cast<int>(i) != selection_ && rects[i].left < room && rects[i].right > 0) {
            drawTab(i);
        }
    }
    if (selection_ >= 0 && static_cast<std::size_t>(selection_) < rects.size() &&
        rects[static_cast<std::size_t>(selection_)].left < room) {
        drawTab(static_cast<std::size_t>(selection_));
    }
    if (scrolling) {
        const platform::Rect a = arrows(station, self);
        const std::int32_t mid = (a.left + a.right) / 2;
        const std::vector<platform::Rect> all = row(station, self);
        const bool more =
            all.back().right - all[static_cast<std::size_t>(firstVisible_)].left > a.left;
        // Clears the strip at the arrows over the full row height before the buttons are drawn,
        // since they don't fill it.
        p.fill({a.left - line, 0, r.right, height}, page);
        paint.draw().arrowButton({a.left, a.top, mid, a.bottom}, Direction::Left,
                                 {.enabled = firstVisible_ > 0});
        paint.draw().arrowButton({mid, a.top, a.right, a.bottom}, Direction::Right,
                                 {.enabled = more});
    }
}

platform::LResult TabControl::handle(WindowStation& station, Window& self, std::uint32_t message,
                                     platform::WParam wParam, platform::LParam lParam) {
    // Read as signed, so that an index of -1 counts as out of range rather than as a huge number.
    const auto index = static_cast<std::intptr_t>(wParam);
    const bool inRange = index >= 0 && static_cast<std::size_t>(index) < items_.size();
    switch (message) {
        case platform::kTcmInsertItem: {
            const auto* from = reinterpret_cast<const platform::TcItem*>(lParam);
            if (from == nullptr || index < 0) {
                return -1;
            }
            // An index past the end appends: 9 with two tabs inserts at 2, and 2 is what the
            // caller gets back.
            const std::size_t at =
                std::min<std::size_t>(static_cast<std::size_t>(index), items_.size());
            Item item;
            setItem(item, *from);
            items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
            // The selection follows its tab, not its index: with tab 1 chosen, an insertion at 0
            // makes it 2. When nothing is chosen, the first tab becomes the selection.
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
            // Text goes into the caller's own buffer, so it needs both a pointer and a positive
            // size; without them the other requested fields are still filled.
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
            // Deleting the chosen tab leaves no selection instead of moving to a neighbour.
            // Deleting an earlier one shifts the index: with 3 chosen, deleting 1 makes it 2.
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
            showSelection(station, self);
            station.placement().invalidate(self, true);
            return old;
        }
        case platform::kTcmSetItemSize: {
            const platform::LResult old = platform::makeLParam(
                static_cast<std::uint16_t>(itemWidth_), static_cast<std::uint16_t>(itemHeight_));
            // The width counts only with kTcsFixedWidth, and a zero in either half goes back to
            // the measured size.
            itemWidth_ = platform::loWord(static_cast<std::uintptr_t>(lParam));
            itemHeight_ = platform::hiWord(static_cast<std::uintptr_t>(lParam));
            return old;
        }
        case platform::kTcmSetPadding:
            padX_ = platform::loWord(static_cast<std::uintptr_t>(lParam));
            padY_ = platform::hiWord(static_cast<std::uintptr_t>(lParam));
            return 0;
        case platform::kTcmSetMinTabWidth: {
            // Returns the minimum in force, so the default comes back as pixels and not as -1.
            const std::int32_t old =
                minWidth_ >= 0 ? minWidth_
                               : kDefaultMinChars * station.realFont(self.font)->dialogAverageWidth();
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
            // A zero wParam turns the control's rectangle into the page area, any other value does
            // the reverse. With a row 24 high, {0, 0, 200, 100} becomes {2, 26, 198, 98}, and the
            // reverse restores it.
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
        case platform::kWmLButtonDown:
            // The halves are signed 16-bit values, so a point left of or above the control stays
            // negative.
            press(station, self,
                  static_cast<std::int16_t>(platform::loWord(static_cast<std::uintptr_t>(lParam))),
                  static_cast<std::int16_t>(platform::hiWord(static_cast<std::uintptr_t>(lParam))));
            return 0;
        default:
            return commonMessage(station, self, message, wParam, lParam);
    }
}

// The parent may destroy the window while it handles any of these calls. The handle is therefore
// copied first and looked up again after each call, before the control's members are touched.
void TabControl::tap(WindowStation& station, Window& self, int index) {
    const platform::Hwnd handle = self.handle;
    tapped(station, self, true);
    if (station.windows().find(handle) == nullptr) {
        return;
    }
    if (index != selection_) {
        platform::NmHdr asking;
        // A reply other than zero refuses the change. The lookup has to come second, since it is
        // this notification that may have removed the window.
        if (notifyParent(station, self, asking, platform::kTcnSelChanging) == 0 &&
            station.windows().find(handle) != nullptr) {
            // Set before kTcnSelChange goes out, so a parent that asks for the selection in its
            // handler gets the new tab.
            selection_ = index;
            showSelection(station, self);
            station.placement().invalidate(self, true);
            platform::NmHdr changed;
            notifyParent(station, self, changed, platform::kTcnSelChange);
        }
    }
    // Reached whether the selection changed, was refused or was the same tab.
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
