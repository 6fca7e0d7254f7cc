/*
 * Draws the shell's task bar in screen coordinates and supplies the Tahoma fonts for bars and
 * menus. paint() chooses between the handheld and the PC layout by the display's profile, and both
 * measure everything from the shell's task bar rectangle. Colours and the handheld's line widths
 * come from the theme, while the PC layout has fixed sizes and some fixed colours. Nothing is kept
 * between calls: titles, tasks and the foreground window are read afresh each time.
 */
#include "sim/ui/shell_painter.h"

#include <algorithm>

#include "platform/gdi.h"
#include "sim/ui/system_drawing.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

namespace {

platform::LogFont tahoma(std::int32_t height, std::int32_t weight) {
    platform::LogFont f;
    // A negative height asks the platform for the height of the characters themselves; a positive
    // one would mean the cell, including its internal leading.
    f.lfHeight = -height;
    f.lfWeight = weight;
    constexpr std::u16string_view kFace = u"Tahoma";
    std::copy(kFace.begin(), kFace.end(), f.lfFaceName);
    return f;
}

}  // namespace

gdi::RealFontPtr ShellPainter::captionFont() {
    return station_.fontMapper().realise(
        tahoma(station_.display().profile().theme->captionFont, platform::kFwBold));
}

gdi::RealFontPtr ShellPainter::menuFont() {
    return station_.fontMapper().realise(
        tahoma(station_.display().profile().theme->captionFont, platform::kFwNormal));
}

// The flag is half the bar's height, with the same gap to its left as above it. A bar 26 high
// gives a flag of 13 and a gap of 6, so it spans 6 to 19 from the bar's left and top.
platform::Rect ShellPainter::startFlagRect() {
    const platform::Rect bar = station_.shell().taskBarRect();
    const std::int32_t flag = bar.height() / 2;
    const std::int32_t pad = (bar.height() - flag) / 2;
    return {bar.left + pad, bar.top + pad, bar.left + pad + flag, bar.top + pad + flag};
}

// ScreenComposer::drawTaskBar keeps the result and calls this again only when its text of what the
// bar shows, or the width, changes. Anything new drawn here must also go into that text, or a
// change to it alone would not appear.
void ShellPainter::paint(gdi::Painter& screen) {
    if (!station_.shell().taskBarVisible()) {
        return;
    }
    if (station_.display().profile().taskBarAtTop) {
        handheldTaskBar(screen);
    } else {
        pcTaskBar(screen);
    }
}

void ShellPainter::handheldTaskBar(gdi::Painter& screen) {
    const Theme& theme = *station_.display().profile().theme;
    const platform::Rect bar = station_.shell().taskBarRect();
    screen.gradient(bar, theme.taskBar, theme.taskBarEnd, true);
    SystemDrawing draw(screen, theme);
    const platform::Rect flagRect = startFlagRect();
    const std::int32_t flag = flagRect.width();
    const std::int32_t pad = flagRect.left - bar.left;
    draw.startFlag(flagRect);
    const ShellState::Title title = station_.shell().title();
    const platform::Rect button = station_.shell().titleButtonRect();
    // One gap before the flag and one after it: with a gap of 6 and a flag of 13 the title starts
    // 25 from the bar's left. On the right it stops one gap short of the button, or of the bar's
    // end when there is no button.
    const std::int32_t textLeft = bar.left + 2 * pad + flag;
    const std::int32_t textRight = title.button != TitleButton::None ? button.left - pad : bar.right - pad;
    const gdi::RealFontPtr font = captionFont();
    screen.drawText(*font, title.text, {textLeft, bar.top, textRight, bar.bottom},
                    platform::kDtSingleLine | platform::kDtVCenter | platform::kDtNoPrefix |
                        platform::kDtEndEllipsis,
                    theme.taskBarText);
    if (title.button == TitleButton::None) {
        return;
    }
    // Done reads "ok" in a round button; X is a cross in one.
    screen.fillRoundRect(button, button.height() / 2.0, theme.taskBarText);
    // A smaller shape in the bar's colour over the first leaves a ring as thick as theme.line. The
    // radius shrinks by the same amount, so the ring is equally thick around the curves.
    screen.fillRoundRect({button.left + theme.line, button.top + theme.line,
                          button.right - theme.line, button.bottom - theme.line},
                         button.height() / 2.0 - theme.line, theme.taskBar);
    if (title.button == TitleButton::Done) {
        screen.drawText(*font, u"ok", button,
                        platform::kDtSingleLine | platform::kDtVCenter | platform::kDtCenter,
                        theme.taskBarText);
        return;
    }
    const double cx = (button.left + button.right) / 2.0;
    const double cy = (button.top + button.bottom) / 2.0;
    // The arm is measured from the centre: a button 20 high gives 4.4 each way, a cross 8.8
    // across.
    const double arm = button.height() * 0.22;
    const gdi::PointF one[] = {{cx - arm, cy - arm}, {cx + arm, cy + arm}};
    const gdi::PointF two[] = {{cx + arm, cy - arm}, {cx - arm, cy + arm}};
    screen.polyline(one, theme.line * 1.5, theme.taskBarText);
    screen.polyline(two, theme.line * 1.5, theme.taskBarText);
}

void ShellPainter::pcTaskBar(gdi::Painter& screen) {
    const Theme& theme = *station_.display().profile().theme;
    const platform::Rect bar = station_.shell().taskBarRect();
    screen.gradient(bar, theme.taskBar, theme.taskBarEnd, true);
    const gdi::RealFontPtr font = captionFont();
    const std::int32_t pad = 3;
    const platform::Rect start{bar.left, bar.top, bar.left + 96, bar.bottom};
    // Starting 8 to the left, by as much as the corner radius, pushes the left corners out of the
    // bar; only the right end looks rounded.
    screen.fillRoundRect({start.left - 8, start.top, start.right, start.bottom}, 8, 0x3C8D3C);
    SystemDrawing(screen, theme)
        .startFlag({start.left + 8, start.top + 7, start.left + 24, start.bottom - 7});
    screen.drawText(*font, u"start", {start.left + 30, start.top, start.right, start.bottom},
                    platform::kDtSingleLine | platform::kDtVCenter, 0xFFFFFF);
    // A button for each program window, the active one pressed.
    std::int32_t x = start.right + 8;
    WindowManager& windows = station_.windows();
    // Buttons have a fixed width and follow the order of tasks(). With the bar's left at 0 the
    // first spans 104 to 264, and the next starts at 268 after a gap of 4.
    for (const ShellState::Task& task : station_.shell().tasks()) {
        const platform::Rect button{x, bar.top + pad, x + 160, bar.bottom - pad};
        const bool active = windows.foreground == task.window;
        screen.fillRoundRect(button, 3, active ? 0x1E4EB8 : 0x3C81F3);
        // Without the no-prefix flag an ampersand in a window's title would vanish and underline
        // the letter after it.
        screen.drawText(*font, task.text, {button.left + 8, button.top, button.right - 4, button.bottom},
                        platform::kDtSingleLine | platform::kDtVCenter | platform::kDtEndEllipsis |
                            platform::kDtNoPrefix,
                        0xFFFFFF);
        x = button.right + 4;
    }
}

}  // namespace sim::ui
