/*
 * Keeps a drop-down list's items, selection and open state, and serves them through messages, taps
 * and two separate drawing paths. paint draws the closed box as an ordinary window, while
 * paintList draws the open list straight onto the screen, where listRect places it; tap uses the
 * same rectangle to find what was hit. The station remembers which combo box has its list open, so
 * opening, closing and destruction must keep that handle in step with dropped_. Notifications can
 * make the parent change or destroy the control, so handles are saved beforehand and windows
 * looked up again before more is sent.
 */
#include "sim/ui/controls/combo_box_control.h"

#include <algorithm>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "sim/fs/fs_name.h"
#include "sim/ui/controls/control_paint.h"
#include "sim/ui/controls/style_bits.h"
#include "sim/ui/internal_messages.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

// Gives back the index where the item landed. An index equal to the item count appends, a larger
// one fails, and a negative one appends or, with kCbsSort, searches for the sorted place. Null
// text is stored as an empty string.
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
        // Passes over equal names too, so a duplicate goes behind those already there.
        while (at < items_.size() && fs::compareNames(items_[at].text, item.text) <= 0) {
            ++at;
        }
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    // Keeps the selection on the same item: with item 2 selected, an insertion at 1 makes it 3,
    // and one at 3 leaves it. A selection of -1 is below every position and stays -1.
    if (selection_ >= static_cast<int>(at)) {
        ++selection_;
    }
    return static_cast<platform::LResult>(at);
}

platform::LResult ComboBoxControl::handle(WindowStation& station, Window& self,
                                          std::uint32_t message, platform::WParam wParam,
                                          platform::LParam lParam) {
    // Signed, so a caller's -1 arrives as a negative number, which valid rejects and the search
    // takes as "from the start".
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
            // Deleting the selected item leaves nothing selected; deleting an earlier one moves
            // the selection down with its item. Other code indexes items_ by selection_ after
            // testing only its sign, so it must be -1 or a valid index after any change.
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
            // Comes before the check because both outcomes change what the box shows: a bad index
            // empties it. The parent is not notified, unlike when a person chooses.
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
            // The message carries no buffer size, so the caller must provide room for the length
            // from kCbGetLbTextLen plus the terminator. A null buffer just gets the length back.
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
            // The search starts after the given index, wraps round, and tries the given item last:
            // with 4 items and index 2 the order is 3, 0, 1, 2. A negative index starts at 0.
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
            // The control's text is the selected item's text, not the window's own; with no
            // selection it is empty.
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
        case kWmSimCloseList:
            // A list that is already closed is left alone, so the parent gets no second pair of
            // closing notifications.
            if (dropped_) {
                close(station, self, false);
            }
            return 0;
        case platform::kWmCreate:
            // The created height is saved before fitHeight shrinks the window to the closed box.
            // Swapped, the template's height would be lost and shownItems would find no room for
            // the list.
            droppedHeight_ = self.rect.height();
            fitHeight(station, self);
            return 0;
        case platform::kWmSetFont: {
            // The common handling goes first because fitHeight measures the window's font and must
            // see the new one.
            const platform::LResult result = commonMessage(station, self, message, wParam, lParam);
            fitHeight(station, self);
            return result;
        }
        case platform::kWmLButtonDown:
            tap(station, self,
                static_cast<std::int16_t>(platform::loWord(static_cast<std::uintptr_t>(lParam))),
                static_cast<std::int16_t>(platform::hiWord(static_cast<std::uintptr_t>(lParam))));
            return 0;
        case platform::kWmDestroy:
            // Otherwise the station would go on naming a destroyed window as the owner of the open
            // list.
            if (station.openList() == self.handle) {
                station.setOpenList({});
            }
            return commonMessage(station, self, message, wParam, lParam);
        default:
            return commonMessage(station, self, message, wParam, lParam);
    }
}

// Plays a whole choice in one call, sending the notifications of a drop, a selection and a close
// without putting a list on the screen. dropped_ is true during the first two, so a parent that
// asks for the dropped state then gets 1.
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
    // The index is tested again although the caller did so, because a parent may refill or empty
    // the list while it handles kCbnDropDown. The selection is stored before the report, so the
    // parent reads the new one.
    if (index != selection_ && valid(index)) {
        selection_ = index;
        station.placement().invalidate(self, false);
        report(platform::kCbnSelChange);
    }
    dropped_ = false;
    // Applies when the list really was open: it is taken off the station and the screen is redrawn
    // without it.
    if (station.openList() == handle) {
        station.setOpenList({});
        station.painting().changed();
    }
    report(platform::kCbnSelEndOk);
    report(platform::kCbnCloseUp);
}

std::int32_t ComboBoxControl::itemHeight(WindowStation& station, const Window& self) const {
    return station.realFont(self.font)->metrics().height +
           station.display().profile().theme->listItemPad;
}

// Sets the window to the height of the closed box. With an item height of 18 and a line of 1 that
// is 18 + 2 + 4 = 24. The flags make setPos ignore the position and the order, so only the size
// changes, and nothing is done when it already fits.
void ComboBoxControl::fitHeight(WindowStation& station, Window& self) {
    const Theme& theme = *station.display().profile().theme;
    const std::int32_t closed = itemHeight(station, self) + 2 * theme.line + 4;
    if (self.rect.height() != closed) {
        station.placement().setPos(self, {}, 0, 0, self.rect.width(), closed,
                                   platform::kSwpNoMove | platform::kSwpNoZOrder |
                                       platform::kSwpNoActivate);
    }
}

std::int32_t ComboBoxControl::shownItems(WindowStation& station, const Window& self) const {
    const Theme& theme = *station.display().profile().theme;
    const std::int32_t item = itemHeight(station, self);
    // What the template's height leaves for rows once the closed box and the list's two border
    // lines are taken off.
    const std::int32_t room = droppedHeight_ - self.rect.height() - 2 * theme.line;
    const auto count = static_cast<std::int32_t>(items_.size());
    // With a dropped height of 120, a closed box of 24, a line of 1 and items of 18, the room is
    // 94 and 5 rows fit. Three items give 3, and an empty list still shows the height of one row.
    return std::clamp(room / std::max(1, item), 1, std::max(1, count));
}

platform::Rect ComboBoxControl::listRect(WindowStation& station, const Window& self) const {
    const Theme& theme = *station.display().profile().theme;
    const platform::Rect box = station.windows().screenRect(self);
    const std::int32_t item = itemHeight(station, self);
    const auto count = static_cast<std::int32_t>(items_.size());
    // Normally whole rows plus the borders: 5 rows of 18 make 92. The style below stretches this
    // only when items overflow, so 6 items in the example above give 96, while 5 items keep 92.
    std::int32_t height = shownItems(station, self) * item + 2 * theme.line;
    if ((self.style & style::kCbsNoIntegralHeight) != 0 && count * item > height) {
        // Not rounded to whole items: the list takes the template's height.
        height = std::max(height, droppedHeight_ - self.rect.height());
    }
    const std::int32_t screenBottom = station.display().height();
    std::int32_t top = box.bottom;
    // Moves the list above the box only if it would pass the bottom of the screen and fits above.
    // For a box from 560 to 584 on a screen 600 high, a list of 92 starts at 468. If neither side
    // has room it stays below.
    if (top + height > screenBottom && box.top - height >= 0) {
        top = box.top - height;
    }
    return {box.left, top, box.right, top + height};
}

void ComboBoxControl::open(WindowStation& station, Window& self) {
    const platform::Hwnd handle = self.handle;
    tapped(station, self, true);
    Window* w = station.windows().find(handle);
    if (w == nullptr) {
        return;
    }
    dropped_ = true;
    const int shown = shownItems(station, *w);
    // Scrolls just far enough to make the selected item the last visible row: item 7 with 5 rows
    // gives a top of 3, showing 3 to 7. Without a selection the list starts at 0.
    topIndex_ = std::clamp(selection_ - shown + 1, 0, std::max(0, selection_));
    topIndex_ = std::min(topIndex_, std::max(0, static_cast<int>(items_.size()) - shown));
    station.setOpenList(handle);
    // The list lies outside the window's own drawing, so the screen as a whole is marked changed
    // instead of invalidating this window.
    station.painting().changed();
    notifyParent(station, *w, platform::kCbnDropDown);
}

void ComboBoxControl::close(WindowStation& station, Window& self, bool chosen) {
    const platform::Hwnd handle = self.handle;
    // The state is settled before the parent hears of it, so a query made during the notifications
    // finds the list closed. The station's handle is cleared only if it is this control's, which
    // leaves another combo box's open list alone.
    dropped_ = false;
    if (station.openList() == handle) {
        station.setOpenList({});
    }
    station.painting().changed();
    notifyParent(station, self, chosen ? platform::kCbnSelEndOk : platform::kCbnSelEndCancel);
    // The parent may have destroyed the control while handling the first notification, so the
    // second goes out only if the window is still found.
    if (Window* w = station.windows().find(handle)) {
        notifyParent(station, *w, platform::kCbnCloseUp);
    }
}

void ComboBoxControl::tap(WindowStation& station, Window& self, std::int32_t x, std::int32_t y) {
    if (!dropped_) {
        open(station, self);
        return;
    }
    const Theme& theme = *station.display().profile().theme;
    const platform::Point origin = station.windows().clientOrigin(self);
    // The tap comes in client coordinates and listRect gives screen ones, so the list is moved
    // into the client's system before the test.
    const platform::Rect list = gdi::offsetRect(listRect(station, self), -origin.x, -origin.y);
    const bool inList = x >= list.left && x < list.right && y >= list.top && y < list.bottom;
    if (!inList) {
        close(station, self, false);
        return;
    }
    const int shown = shownItems(station, self);
    const auto count = static_cast<int>(items_.size());
    if (count > shown && x >= list.right - theme.line - theme.scrollBar) {
        // The scroll bar: its upper half scrolls up a page, its lower half down.
        const int page = y < (list.top + list.bottom) / 2 ? -shown : shown;
        // Clamping keeps the last page full: with 12 items, 5 rows and a top of 3, a page down
        // would give 8 but stops at 7.
        topIndex_ = std::clamp(topIndex_ + page, 0, count - shown);
        station.painting().changed();
        return;
    }
    // Turns the height inside the list into a row: with the list's top at 24, a line of 1, items
    // of 18 and a topIndex_ of 3, a tap at y 65 gives 3 + 40 / 18 = 5. Past the last item the
    // index is invalid, and the list stays open.
    const int index = topIndex_ + (y - list.top - theme.line) / itemHeight(station, self);
    if (!valid(index)) {
        return;
    }
    const platform::Hwnd handle = self.handle;
    // Tapping the item already selected sends no kCbnSelChange, but still closes the list as
    // chosen.
    if (index != selection_) {
        selection_ = index;
        station.placement().invalidate(self, false);
        notifyParent(station, self, platform::kCbnSelChange);
    }
    if (Window* w = station.windows().find(handle)) {
        close(station, *w, true);
    }
}

void ComboBoxControl::paint(WindowStation& station, Window& self) const {
    const bool enabled = self.enabledFlag();
    const Theme& theme = *station.display().profile().theme;
    ControlPaint paint(station, self, enabled ? platform::kWmCtlColorEdit : platform::kWmCtlColorStatic,
                       enabled ? theme.window : theme.readOnly);
    const platform::Rect r = paint.client();
    const std::uint32_t inside = paint.background().value_or(theme.window);
    paint.draw().well(r, inside, enabled ? theme.frame : theme.shadow);
    const std::int32_t line = theme.line;
    // The arrow button is as wide as a scroll bar and sits inside the right border; the selected
    // text ends before it.
    const platform::Rect button{r.right - line - theme.scrollBar, r.top + line, r.right - line,
                                r.bottom - line};
    paint.draw().arrowButton(button, Direction::Down, {.pressed = dropped_, .enabled = enabled});
    // With nothing selected, the box and its arrow are all there is to draw.
    if (!valid(selection_)) {
        return;
    }
    paint.text(items_[static_cast<std::size_t>(selection_)].text,
               {r.left + line + theme.editMargin, r.top + line, button.left - theme.editMargin,
                r.bottom - line},
               platform::kDtSingleLine | platform::kDtVCenter | platform::kDtNoPrefix,
               enabled ? paint.textColour() : theme.grayText);
}

// Must agree with the margins paintList uses for its rows. A box 150 wide with a line of 1, an
// editMargin of 3 and a scroll bar of 16 leaves 126 when the list scrolls and 142 when it does
// not.
std::int32_t ComboBoxControl::itemTextWidth(WindowStation& station, const Window& self) const {
    const Theme& theme = *station.display().profile().theme;
    const bool scrolls = static_cast<int>(items_.size()) > shownItems(station, self);
    return self.rect.width() - 2 * theme.line - 2 * theme.editMargin -
           (scrolls ? theme.scrollBar : 0);
}

void ComboBoxControl::paintList(WindowStation& station, const Window& self,
                                gdi::Painter& screen) const {
    const Theme& theme = *station.display().profile().theme;
    const platform::Rect list = listRect(station, self);
    SystemDrawing draw(screen, theme);
    draw.well(list, theme.window, theme.darkShadow);
    const gdi::RealFontPtr font = station.realFont(self.font);
    const std::int32_t item = itemHeight(station, self);
    const int shown = shownItems(station, self);
    const auto count = static_cast<int>(items_.size());
    const bool scrolls = count > shown;
    const std::int32_t line = theme.line;
    const std::int32_t right = list.right - line - (scrolls ? theme.scrollBar : 0);
    gdi::DrawTarget clip = screen.target();
    // Rows are drawn through a second painter clipped to the inside of the border and left of the
    // scroll bar. A last row that fits only in part is cut there and does not run over the frame.
    clip.clip = gdi::intersect(clip.clip, {list.left + line, list.top + line, right,
                                           list.bottom - line});
    gdi::Painter rows(clip);
    // Stops at the first row that would start past the list's height, so a partly visible row is
    // still drawn: at a height of 96 and items of 18 the sixth, at offset 90, is included.
    for (int i = topIndex_; i < count && (i - topIndex_) * item < list.height(); ++i) {
        const std::int32_t top = list.top + line + (i - topIndex_) * item;
        const platform::Rect row{list.left + line, top, right, top + item};
        const bool chosen = i == selection_;
        if (chosen) {
            rows.fill(row, theme.highlight);
        }
        rows.drawText(*font, items_[static_cast<std::size_t>(i)].text,
                      {row.left + theme.editMargin, row.top, row.right - theme.editMargin,
                       row.bottom},
                      platform::kDtSingleLine | platform::kDtVCenter | platform::kDtNoPrefix,
                      chosen ? theme.highlightText : theme.windowText);
    }
    if (scrolls) {
        draw.scrollBar({right, list.top + line, list.right - line, list.bottom - line}, topIndex_,
                       shown, count);
    }
}

void ComboBoxControl::describe(WindowStation&, const Window&, ControlState& state) const {
    state.kind = "combobox";
    state.selection = selection_;
    state.dropped = dropped_;
    // Items are added in index order, hidden rows included, so the reported selection counts
    // through the same sequence.
    for (const Item& item : items_) {
        state.items.push_back(item.text);
    }
}

}  // namespace sim::ui
