/*
 * Turns window messages into two pieces of state, check_ and pushed_, and draws the button from
 * them together with the window's style and text. The kind of button is not stored: it is read
 * from the style on each use, so kBmSetStyle can change it on a live window. Handlers that change
 * how the button looks only invalidate it, and paint later picks the drawing routine for the kind.
 * A mouse release after a press and a kBmClick message both end in click, which updates the check
 * first and tells the parent last, because the parent may destroy the button in response.
 */
#include "sim/ui/controls/button_control.h"

#include <algorithm>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "sim/ui/controls/control_paint.h"
#include "sim/ui/controls/style_bits.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

namespace {

// Masks the low type bits out of the style on each call, so callers see a type set by kBmSetStyle
// at once.
std::uint32_t buttonType(const Window& w) {
    return w.style & platform::kBsTypeMask;
}

// Decides which types answer the check messages: for a push button or a group box kBmGetCheck
// gives 0 and kBmSetCheck changes nothing.
bool checkable(std::uint32_t type) {
    return type == platform::kBsCheckBox || type == platform::kBsAutoCheckBox ||
           type == platform::kBsRadioButton || type == platform::kBsAutoRadioButton || type == 5 ||
           type == 6;  // the three-state boxes
}

}  // namespace

platform::LResult ButtonControl::handle(WindowStation& station, Window& self, std::uint32_t message,
                                        platform::WParam wParam, platform::LParam lParam) {
    const std::uint32_t type = buttonType(self);
    switch (message) {
        case platform::kBmGetCheck:
            return checkable(type) ? check_ : 0;
        case platform::kBmSetCheck:
            if (checkable(type)) {
                // The value is stored as it comes, so a three-state box can be given 2 as well;
                // paintMark tells that value apart from a plain check. No notification goes to the
                // parent and no sibling is cleared here, which lets clearGroup use this message
                // without setting off further clearing.
                check_ = static_cast<std::uint32_t>(wParam);
                station.placement().invalidate(self, false);
            }
            return 0;
        case platform::kBmGetState:
            // Combines the check value with flag bits for pressed and focused. Focus is not kept
            // in the control but compared with the window manager's current focus, so it cannot go
            // stale.
            return check_ | (pushed_ ? platform::kBstPushed : 0) |
                   (station.windows().focus == self.handle ? platform::kBstFocus : 0);
        case platform::kBmSetState:
            // Any nonzero wParam means pressed. Only a real change invalidates, so repeating the
            // same state costs no repaint, and neither direction counts as a click.
            if (pushed_ != (wParam != 0)) {
                pushed_ = wParam != 0;
                station.placement().invalidate(self, false);
            }
            return 0;
        case platform::kBmSetStyle:
            // Only the low 16 bits, where the button styles live, are replaced; the window styles
            // in the high half stay. For example 0x50010003 with a wParam of 9 becomes 0x50010009.
            // check_ is left as it was, and lParam says whether to redraw.
            self.style = (self.style & 0xFFFF0000u) | platform::loWord(wParam);
            if (lParam != 0) {
                station.placement().invalidate(self, false);
            }
            return 0;
        case platform::kBmClick:
            if (type != platform::kBsGroupBox) {
                click(station, self);
            }
            return 0;
        case platform::kWmLButtonDown:
            if (type == platform::kBsGroupBox) {
                return 0;
            }
            // The press is recorded here and consumed by the button-up case, which clicks only
            // when pushed_ is set. A release without a press before it therefore does nothing.
            pushed_ = true;
            station.placement().invalidate(self, false);
            tapped(station, self, true);
            return 0;
        case platform::kWmLButtonUp:
            if (pushed_) {
                // pushed_ is cleared and the repaint requested before click, since the button may
                // no longer exist when click returns.
                pushed_ = false;
                station.placement().invalidate(self, false);
                click(station, self);
            }
            return 0;
        case platform::kWmSetFocus:
        case platform::kWmKillFocus:
            // Focus changes are reported only to parents that asked for them with kBsNotify;
            // clicks are reported without that style.
            if ((self.style & platform::kBsNotify) != 0) {
                notifyParent(station, self,
                             message == platform::kWmSetFocus ? platform::kBnSetFocus
                                                              : platform::kBnKillFocus);
            }
            return 0;
        default:
            return commonMessage(station, self, message, wParam, lParam);
    }
}

// Brings the check up to date before the notification, so a parent that queries the button while
// handling kBnClicked reads the new state. Types other than the two auto ones keep their check and
// only notify.
void ButtonControl::click(WindowStation& station, Window& self) {
    const std::uint32_t type = buttonType(self);
    if (type == platform::kBsAutoCheckBox) {
        // Anything other than checked becomes checked, so the result is one of two values whatever
        // kBmSetCheck stored before.
        check_ = check_ == platform::kBstChecked ? platform::kBstUnchecked : platform::kBstChecked;
        station.placement().invalidate(self, false);
    } else if (type == platform::kBsAutoRadioButton) {
        check_ = platform::kBstChecked;
        station.placement().invalidate(self, false);
        clearGroup(station, self);
    }
    // The parent may destroy this button while it handles the command: nothing follows it.
    notifyParent(station, self, platform::kBnClicked);
}

// Finds this button's place among the parent's children, walks back to the start of its group,
// then forward to the next group start, unchecking the other auto radio buttons on the way. With
// children A (group), B, C (group), D and a click on D, the walk back stops at C and only C and D
// are visited.
void ButtonControl::clearGroup(WindowStation& station, Window& self) {
    WindowManager& windows = station.windows();
    Window* parent = windows.parentOf(self);
    if (parent == nullptr) {
        return;
    }
    // A copy, because the messages sent below may run code that changes the parent's child list.
    // Each handle is looked up again when its turn comes, and those that no longer name a window
    // are skipped.
    const std::vector<platform::Hwnd> siblings = parent->children;
    std::size_t at = 0;
    while (at < siblings.size() && siblings[at] != self.handle) {
        ++at;
    }
    std::size_t start = at;
    // The test begins with this button itself: if it carries kWsGroup, it is the start of its own
    // group. Without any group start the walk ends at the first child.
    while (start > 0) {
        Window* w = windows.find(siblings[start]);
        if (w != nullptr && (w->style & platform::kWsGroup) != 0) {
            break;
        }
        --start;
    }
    for (std::size_t i = start; i < siblings.size(); ++i) {
        Window* w = windows.find(siblings[i]);
        if (w == nullptr) {
            continue;
        }
        // Only a group start after this button ends the group; the one at or before it is where
        // the scan began.
        if (i > at && (w->style & platform::kWsGroup) != 0) {
            break;
        }
        // The class is checked before the type, because the low style bits mean something else in
        // other window classes. The sibling is cleared by message, so it updates its own check_
        // and repaints itself.
        if (w != &self && w->windowClass->builtIn == BuiltIn::Button &&
            buttonType(*w) == platform::kBsAutoRadioButton) {
            station.router().send(station.caller(), w->handle, platform::kBmSetCheck,
                                  platform::kBstUnchecked, 0);
        }
    }
}

void ButtonControl::paint(WindowStation& station, Window& self) const {
    switch (buttonType(self)) {
        case platform::kBsCheckBox:
        case platform::kBsAutoCheckBox:
        case 5:
        case 6:
            paintMark(station, self, false);
            break;
        case platform::kBsRadioButton:
        case platform::kBsAutoRadioButton:
            paintMark(station, self, true);
            break;
        case platform::kBsGroupBox:
            paintGroup(station, self);
            break;
        // Default and plain push buttons land here, as does any type not named above.
        default:
            paintPush(station, self);
            break;
    }
}

void ButtonControl::paintPush(WindowStation& station, Window& self) const {
    ControlPaint paint(station, self, platform::kWmCtlColorBtn);
    const Theme& theme = paint.theme();
    const platform::Rect r = paint.client();
    // The corners show the dialog behind the rounded face.
    paint.painter().fill(r, station.display().profile().dialogColor);
    // buttonFace gives back the colour that the text is later drawn in, so the face has to be
    // drawn first.
    const std::uint32_t colour = paint.draw().buttonFace(
        r, {.pressed = pushed_,
            .isDefault = buttonType(self) == platform::kBsDefPushButton,
            .enabled = paint.enabled()});
    // Keeps the text clear of the border: with a line of 1 and an editMargin of 3 the box shrinks
    // by 5 on each side. A pressed button then moves its text one pixel right and down.
    const std::int32_t inset = 2 * theme.line + theme.editMargin;
    platform::Rect box{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
    if (pushed_) {
        box = gdi::offsetRect(box, 1, 1);
    }
    const bool lines = (self.style & platform::kBsMultiLine) != 0;
    std::uint32_t format = platform::kDtCenter;
    if (lines) {
        // Several lines are centred as a block.
        const gdi::TextLayout measured = gdi::layoutText(
            paint.font(), self.text, box, format | platform::kDtWordBreak);
        // The platform's vertical centring works for single lines only, so wrapped text is
        // measured and moved down by half the spare height: 26 pixels of text in a box of 40 start
        // 7 lower. Text taller than the box starts at its top instead of above it.
        box.top += std::max(0, (box.height() - measured.result) / 2);
        format |= platform::kDtWordBreak;
    } else {
        format |= platform::kDtSingleLine | platform::kDtVCenter;
    }
    paint.text(self.text, box, format, colour);
}

void ButtonControl::paintMark(WindowStation& station, Window& self, bool radio) const {
    ControlPaint paint(station, self, platform::kWmCtlColorStatic);
    const Theme& theme = paint.theme();
    paint.fillBackground();
    const platform::Rect r = paint.client();
    const std::int32_t side = theme.checkBox;
    const bool boxOnRight = (self.style & style::kBsLeftText) != 0;
    // The mark is centred unless exactly the top or the bottom style is set; the whole mask is
    // compared, so both bits together still mean centred. A mark of 13 in a height of 20 starts at
    // 3.
    std::int32_t top = (r.height() - side) / 2;
    if ((self.style & style::kBsVerticalMask) == style::kBsTop) {
        top = 0;
    } else if ((self.style & style::kBsVerticalMask) == style::kBsBottom) {
        top = r.height() - side;
    }
    const std::int32_t left = boxOnRight ? r.right - side : 0;
    const platform::Rect box{left, top, left + side, top + side};
    const bool enabled = paint.enabled();
    const std::uint32_t outline = enabled ? theme.darkShadow : theme.shadow;
    const std::uint32_t inside = pushed_ ? theme.tabInactive : theme.window;
    const std::uint32_t ink = enabled ? theme.windowText : theme.grayText;
    gdi::Painter& p = paint.painter();
    if (radio) {
        p.fillEllipse(box, outline);
        const platform::Rect well{box.left + theme.line, box.top + theme.line,
                                  box.right - theme.line, box.bottom - theme.line};
        p.fillEllipse(well, inside);
        if (check_ == platform::kBstChecked) {
            // Insets the dot by three tenths of the mark: for a side of 13 that is 3, leaving a
            // dot 7 wide.
            const std::int32_t dot = side * 3 / 10;
            p.fillEllipse({box.left + dot, box.top + dot, box.right - dot, box.bottom - dot}, ink);
        }
    } else {
        paint.draw().well(box, inside, outline);
        if (check_ == platform::kBstChecked) {
            paint.draw().checkMark(box, ink);
        } else if (check_ == 2) {
            const std::int32_t in = side / 4;
            p.fill({box.left + in, box.top + in, box.right - in, box.bottom - in}, theme.shadow);
        }
    }
    if (self.text.empty()) {
        return;
    }
    const std::int32_t gap = theme.checkGap;
    // The text gets the width the mark and the gap leave. In a client 100 wide with a mark of 13
    // and a gap of 4, it runs from 17 to 100, or from 0 to 83 with the mark on the right.
    const platform::Rect text = boxOnRight ? platform::Rect{0, 0, left - gap, r.bottom}
                                           : platform::Rect{side + gap, 0, r.right, r.bottom};
    const bool lines = (self.style & platform::kBsMultiLine) != 0;
    paint.text(self.text, text,
               lines ? platform::kDtWordBreak
                     : platform::kDtSingleLine | platform::kDtVCenter | platform::kDtLeft,
               enabled ? paint.textColour() : theme.grayText, paint.textBackground());
}

void ButtonControl::paintGroup(WindowStation& station, Window& self) const {
    ControlPaint paint(station, self, platform::kWmCtlColorStatic);
    const Theme& theme = paint.theme();
    const platform::Rect r = paint.client();
    // Laid out only to measure: the title's height places the top edge of the frame and its width
    // sets the gap in that edge.
    const gdi::TextLayout title = gdi::layoutText(paint.font(), self.text, r,
                                                  platform::kDtSingleLine | platform::kDtLeft);
    const std::int32_t cell = title.lineHeight;
    const std::int32_t width = title.lines.empty() ? 0 : title.lines[0].width;
    std::int32_t x = theme.groupInset;
    switch (self.style & style::kBsHorizontalMask) {
        case style::kBsCenter:
            x = (r.width() - width) / 2;
            break;
        case style::kBsRight:
            x = r.width() - theme.groupInset - width;
            break;
        default:
            break;
    }
    const std::int32_t line = theme.line;
    // The top edge runs through the middle of the title's line: for a line height of 16 and a line
    // of 1 it lies at 8.
    const std::int32_t top = cell / 2 - line / 2;
    // Leaves a little room on both sides of the title. Without a title there is no room either, so
    // the two halves of the top edge meet.
    const std::int32_t pad = self.text.empty() ? 0 : 2 * line;
    gdi::Painter& p = paint.painter();
    // The frame, broken where the title stands.
    p.fill({r.left, top, std::max(r.left, x - pad), top + line}, theme.groupLine);
    // With a title 50 wide at x 9 and a pad of 2, the left piece ends at 7 and this one begins at
    // 61. The min here and the max above keep both pieces inside the client when the title is
    // wider than the box.
    p.fill({std::min(r.right, x + width + pad), top, r.right, top + line}, theme.groupLine);
    p.fill({r.left, top, r.left + line, r.bottom}, theme.groupLine);
    p.fill({r.right - line, top, r.right, r.bottom}, theme.groupLine);
    p.fill({r.left, r.bottom - line, r.right, r.bottom}, theme.groupLine);
    if (self.text.empty()) {
        return;
    }
    if (paint.background()) {
        p.fill({x - pad, 0, x + width + pad, cell}, *paint.background());
    }
    paint.text(self.text, {x, 0, x + width, cell}, platform::kDtSingleLine | platform::kDtLeft,
               paint.enabled() ? paint.textColour() : theme.grayText);
}

void ButtonControl::describe(WindowStation&, const Window& self, ControlState& state) const {
    switch (buttonType(self)) {
        case platform::kBsCheckBox:
        case platform::kBsAutoCheckBox:
        case 5:
        case 6:
            state.kind = "checkbox";
            state.check = static_cast<int>(check_);
            break;
        case platform::kBsRadioButton:
        case platform::kBsAutoRadioButton:
            state.kind = "radio";
            state.check = static_cast<int>(check_);
            break;
        case platform::kBsGroupBox:
            state.kind = "groupbox";
            break;
        default:
            state.kind = "button";
            break;
    }
    state.pushed = pushed_;
}

}  // namespace sim::ui
