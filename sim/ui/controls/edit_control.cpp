/*
 * Implements the edit control. The text lives in the window, while the selection, the length limit
 * and the first visible line live in the control. Typing and kEmReplaceSel edit through
 * replaceSelection and then call changed, which repaints and tells the parent. scrollToCaret and
 * paint both break the text with lines inside textBox, so that firstLine_ counts the same kind of
 * line in both. Selection offsets count char16_t units and can lie beyond a text that has since
 * become shorter, so the code that edits or scrolls clamps them first.
 */
#include "sim/ui/controls/edit_control.h"

#include <algorithm>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "sim/ui/controls/control_paint.h"
#include "sim/ui/controls/style_bits.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

namespace {
bool multiLine(const Window& w) {
    return (w.style & platform::kEsMultiLine) != 0;
}
bool readOnly(const Window& w) {
    return (w.style & platform::kEsReadOnly) != 0;
}
// The low two style bits are one number, not separate flags, so they are compared whole; values
// other than centre and right mean left.
std::uint32_t alignment(const Window& w) {
    switch (w.style & 3u) {
        case platform::kEsCenter:
            return platform::kDtCenter;
        case platform::kEsRight:
            return platform::kDtRight;
        default:
            return platform::kDtLeft;
    }
}
// One star stands for each char16_t, so the length stays the same. The password style has no
// effect on a multi-line edit.
std::u16string shown(const Window& w) {
    if ((w.style & style::kEsPassword) != 0 && !multiLine(w)) {
        return std::u16string(w.text.size(), u'*');
    }
    return w.text;
}
}  // namespace

// The parent may destroy the edit while it handles kEnUpdate, so the handle is copied first and
// the window found again before kEnChange. For the same reason a caller should do nothing more
// with self once this returns.
void EditControl::changed(WindowStation& station, Window& self) {
    station.placement().invalidate(self, false);
    const platform::Hwnd handle = self.handle;
    notifyParent(station, self, platform::kEnUpdate);
    if (Window* again = station.windows().find(handle)) {
        notifyParent(station, *again, platform::kEnChange);
    }
}

// The selection may run backwards, so its ends are sorted and clamped here. With "abcdef",
// selStart_ 4 and selEnd_ 1, inserting "X" replaces offsets 1 to 4, giving "aXef" with the caret
// at 2.
void EditControl::replaceSelection(Window& self, std::u16string_view text) {
    const std::size_t start = std::min({selStart_, selEnd_, self.text.size()});
    const std::size_t end = std::min(std::max(selStart_, selEnd_), self.text.size());
    self.text.replace(start, end - start, text);
    if (self.text.size() > limit_) {
        self.text.resize(limit_);
    }
    // Both ends meet after the inserted text; the clamp matters when the limit has cut part of it
    // off.
    selStart_ = selEnd_ = std::min(start + text.size(), self.text.size());
}

platform::LResult EditControl::handle(WindowStation& station, Window& self, std::uint32_t message,
                                      platform::WParam wParam, platform::LParam lParam) {
    switch (message) {
        case platform::kWmSetText: {
            const auto* text = reinterpret_cast<const char16_t*>(lParam);
            // A null pointer counts as empty text. limit_ is not applied here; it holds for typed
            // and replaced text.
            self.text = text != nullptr ? text : u"";
            selStart_ = selEnd_ = 0;
            firstLine_ = 0;
            if (multiLine(self)) {
                station.placement().invalidate(self, false);
            } else {
                changed(station, self);
            }
            return 1;
        }
        case platform::kWmChar: {
            // Read-only stops typing alone: kWmSetText and kEmReplaceSel still change the text.
            if (readOnly(self)) {
                return 0;
            }
            const auto c = static_cast<char16_t>(wParam);
            if (c == platform::kVkBack) {
                // With nothing selected, backspace first selects the character before the caret
                // and then deletes it like any selection. With the caret at 3 in "abc", the
                // selection becomes 2 to 3 and "ab" is left.
                if (selStart_ == selEnd_ && selStart_ > 0 && selStart_ <= self.text.size()) {
                    --selStart_;
                }
                replaceSelection(self, u"");
            } else if (c == u'\r') {
                // A single-line edit ignores Enter and reports nothing; a multi-line one stores
                // the break as a CR LF pair.
                if (!multiLine(self)) {
                    return 0;
                }
                replaceSelection(self, u"\r\n");
            } else if (c >= 0x20) {
                const char16_t one[1] = {c};
                replaceSelection(self, std::u16string_view(one, 1));
            } else {
                // The remaining control characters change nothing, so the parent is not told.
                return 0;
            }
            changed(station, self);
            return 0;
        }
        case platform::kEmReplaceSel: {
            const auto* text = reinterpret_cast<const char16_t*>(lParam);
            replaceSelection(self, text != nullptr ? text : u"");
            // Scrolling has to come before changed, since self may be gone once the parent has
            // been notified.
            if ((self.style & platform::kEsAutoVScroll) != 0) {
                scrollToCaret(station, self);
            }
            changed(station, self);
            return 0;
        }
        case platform::kEmSetSel: {
            // The signed conversion is what makes -1 recognisable as a negative value.
            const auto start = static_cast<std::intptr_t>(wParam);
            const auto end = static_cast<std::intptr_t>(lParam);
            const std::size_t size = self.text.size();
            if (start < 0) {
                selStart_ = selEnd_ = size;  // -1 removes the selection
            } else {
                // In a text of five characters, 0 and -1 select everything, and 2 and 99 select 2
                // to 5. The ends are kept in the order given.
                selStart_ = std::min<std::size_t>(static_cast<std::size_t>(start), size);
                selEnd_ =
                    end < 0 ? size : std::min<std::size_t>(static_cast<std::size_t>(end), size);
            }
            return 0;
        }
        case platform::kEmGetSel: {
            // Either pointer may be null. The return value has only 16 bits for each offset, so an
            // offset of 70000 comes back there as 4464 but whole through the pointer.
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
            // Zero restores the default. Text already longer than the new limit stays until the
            // next replaceSelection.
            limit_ = wParam == 0 ? 30000 : static_cast<std::size_t>(wParam);
            return 0;
        case platform::kEmSetReadOnly:
            // readOnly tests this style bit, so the flip also changes the colours paint asks for;
            // hence the repaint below.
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
            scrollToCaret(station, self);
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

// The strip taken off for the scroll bar must match the one paint draws it in. With a client width
// of 100, a margin of 2 and a bar of 13, text runs from 2 to 85.
platform::Rect EditControl::textBox(WindowStation& station, const Window& self) const {
    const Theme& theme = *station.display().profile().theme;
    platform::Rect box = station.windows().clientRect(self);
    box.left += theme.editMargin;
    box.right -= theme.editMargin;
    if ((self.style & platform::kWsVScroll) != 0) {
        box.right -= theme.scrollBar;
    }
    return box;
}

gdi::TextLayout EditControl::lines(const gdi::RealFont& font, const platform::Rect& box,
                                   const Window& self) const {
    std::uint32_t format = platform::kDtNoPrefix | platform::kDtExpandTabs | alignment(self);
    // Without kEsAutoHScroll, long lines wrap at the box width; with it, they run on past the
    // edge.
    if ((self.style & platform::kEsAutoHScroll) == 0) {
        format |= platform::kDtWordBreak;
    }
    return gdi::layoutText(font, shown(self), box, format);
}

// Moves firstLine_ only as far as needed to bring the caret's line into view; a single-line edit
// has nothing to scroll.
void EditControl::scrollToCaret(WindowStation& station, Window& self) {
    if (!multiLine(self)) {
        return;
    }
    const gdi::RealFontPtr font = station.realFont(self.font);
    const platform::Rect box = textBox(station, self);
    const gdi::TextLayout laid = lines(*font, box, self);
    // Counts whole lines, but at least one, so a box lower than a line still works; the inner max
    // guards against dividing by zero.
    const std::size_t visible = static_cast<std::size_t>(
        std::max<std::int32_t>(1, box.height() / std::max(1, laid.lineHeight)));
    // The caret's line: the lines before it hold the characters before it.
    std::size_t caretLine = 0;
    std::size_t counted = 0;
    const std::size_t caret = std::min(selEnd_, self.text.size());
    for (std::size_t i = 0; i < laid.lines.size(); ++i) {
        counted += laid.lines[i].text.size();
        // If the loop runs out before reaching the caret, the last line is taken.
        caretLine = i;
        if (counted >= caret) {
            break;
        }
    }
    if (caretLine < firstLine_) {
        firstLine_ = caretLine;
    } else if (caretLine >= firstLine_ + visible) {
        firstLine_ = caretLine + 1 - visible;
    }
    station.placement().invalidate(self, false);
}

void EditControl::paint(WindowStation& station, Window& self) const {
    // Decides both which colour message the parent gets and which base colour applies if it gives
    // no brush.
    const bool plain = !readOnly(self) && self.enabledFlag();
    const Theme& theme = *station.display().profile().theme;
    ControlPaint paint(station, self, plain ? platform::kWmCtlColorEdit : platform::kWmCtlColorStatic,
                       plain ? theme.window : theme.readOnly);
    paint.fillBackground();
    // A disabled edit is always grey, whatever text colour the parent set; the parent's background
    // still counts.
    const std::uint32_t colour = paint.enabled() ? paint.textColour() : theme.grayText;
    const platform::Rect box = textBox(station, self);
    if (!multiLine(self)) {
        // A password is recorded as stars too, because text keeps the string it draws.
        paint.text(shown(self), box,
                   platform::kDtSingleLine | platform::kDtVCenter | platform::kDtNoPrefix |
                       alignment(self),
                   colour, paint.textBackground());
        return;
    }
    const gdi::TextLayout laid = lines(paint.font(), box, self);
    const std::int32_t lineHeight = std::max(1, laid.lineHeight);
    const auto total = static_cast<std::int32_t>(laid.lines.size());
    const std::int32_t visible = std::max(1, box.height() / lineHeight);
    // firstLine_ can lie past the end when the text has shrunk since the last scroll. It is then
    // held to the line count, and the loop below adds nothing.
    const auto first = static_cast<std::int32_t>(std::min<std::size_t>(firstLine_, laid.lines.size()));
    // The lines from the first one shown, as one text the box clips at its bottom.
    std::u16string from;
    for (std::int32_t i = first; i < total; ++i) {
        from += laid.lines[static_cast<std::size_t>(i)].text;
        if (i + 1 < total) {
            from += u'\n';
        }
    }
    // No kDtWordBreak here: the lines were already broken by the layout and joined with line
    // feeds, so they must not be wrapped a second time.
    paint.text(from, box, platform::kDtNoPrefix | platform::kDtExpandTabs | alignment(self), colour,
               paint.textBackground());
    if ((self.style & platform::kWsVScroll) != 0) {
        const platform::Rect r = paint.client();
        // Position, page and total are all counted in laid-out lines, and the bar fills the strip
        // that textBox left free.
        paint.draw().scrollBar({r.right - theme.scrollBar, r.top, r.right, r.bottom}, first,
                               visible, total);
    }
}

void EditControl::describe(WindowStation&, const Window& self, ControlState& state) const {
    state.kind = "edit";
    state.readOnly = readOnly(self);
}

}  // namespace sim::ui
