/*
 * Builds the picture of a machine's display in one kept surface and gives it out either as it is
 * or as a versioned frame. Both screen() and takeFrame() go through stale(), which decides whether
 * compose() has to run again. compose() works strictly from back to front, because each layer
 * simply overwrites the pixels below it: desktop, windows, open list, start menu, task bar. Two
 * sets of counters serve different questions: composedAt_ ties the picture to the painting's
 * change count, while compositions_ and framed_ tell whether this picture has already been offered
 * to the frames.
 */
#include "sim/ui/screen_composer.h"

#include <algorithm>

#include "platform/gdi.h"
#include "sim/ui/controls/combo_box_control.h"
#include "sim/ui/shell_painter.h"
#include "sim/ui/system_drawing.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

namespace {

// What a display shows with its power off.
constexpr std::uint32_t kDarkScreen = 0x000000;

}  // namespace

// The size is compared as well as the count, so a resized display is composed again even if no
// window painted. Whatever else compose() reads, such as the power state or the foreground window,
// must raise the change count when it alters, or the old picture stays.
bool ScreenComposer::stale() const {
    const Display& display = station_.display();
    return composedAt_ != station_.painting().changes() || screen_.width() != display.width() ||
           screen_.height() != display.height();
}

// The reference is to the kept surface itself, which a later compose() overwrites; a caller that
// needs this picture for longer has to copy it.
const gdi::Surface& ScreenComposer::screen() {
    if (stale()) {
        compose();
    }
    return screen_;
}

std::optional<platform::Rect> ScreenComposer::takeFrame() {
    const gdi::Surface& now = screen();
    // Version 0 means no frame was taken yet, so the first call always goes on to update(). After
    // that the picture's number decides: with framed_ at 5, a picture 5 ends here, while a picture
    // 6 composed for some other caller is still compared. Since framed_ moves on before update(),
    // a new picture with equal pixels is compared only once.
    if (frames_.version() != 0 && framed_ == compositions_) {
        return std::nullopt;
    }
    framed_ = compositions_;
    return frames_.update(now);
}

void ScreenComposer::compose() {
    const Display& display = station_.display();
    const Theme& theme = *display.profile().theme;
    // Read before anything is drawn: should the count rise during the drawing, the picture is
    // stale at the next question and the change is not lost.
    composedAt_ = station_.painting().changes();
    ++compositions_;
    if (screen_.width() != display.width() || screen_.height() != display.height()) {
        screen_ = gdi::Surface(display.width(), display.height(), theme.desktop);
    } else {
        screen_.fill(0, 0, screen_.width(), screen_.height(), theme.desktop);
    }
    // The dark picture leaves only after the counters were set, so it is cached and reaches the
    // frames like any other.
    if (!station_.screenOn()) {
        screen_.fill(0, 0, screen_.width(), screen_.height(), kDarkScreen);
        return;
    }
    gdi::Painter painter(gdi::DrawTarget::whole(screen_));
    WindowManager& windows = station_.windows();
    const std::vector<platform::Hwnd> order = windows.zOrder();
    // The order lists the front window first; walking it backwards lets the front one be drawn
    // last and cover the others.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* w = windows.find(*it);
        if (w == nullptr || w->dead || !w->visibleFlag() || w->minimised()) {
            continue;
        }
        // The frame goes first because it fills the window's whole rectangle, client area
        // included; the surface then covers the client part.
        drawFrame(painter, *w);
        placeSurface(*w);
    }
    // The list is drawn after all the windows so that none of them covers it. Its combo box may
    // sit inside another window, so the top-level window is asked separately whether it is
    // minimised.
    if (Window* combo = windows.find(station_.openList())) {
        auto* list = dynamic_cast<ComboBoxControl*>(combo->control.get());
        if (list != nullptr && list->isOpen() && windows.visible(*combo) &&
            !windows.topLevelOf(*combo).minimised()) {
            list->paintList(station_, *combo, painter);
        }
    }
    if (station_.shell().taskBarVisible()) {
        station_.shell().startMenu().paint(painter);
    }
    drawTaskBar();
}

void ScreenComposer::drawTaskBar() {
    ShellState& shell = station_.shell();
    if (!shell.taskBarVisible()) {
        return;
    }
    const platform::Rect bar = shell.taskBarRect();
    // What the bar shows, as one text: its size, the title and its button, the program windows.
    std::u16string shows(1, static_cast<char16_t>(bar.width()));
    const ShellState::Title title = shell.title();
    shows += static_cast<char16_t>(title.button);
    shows += title.text;
    if (!station_.display().profile().handheldShell) {
        for (const ShellState::Task& task : shell.tasks()) {
            shows += u'\n';
            // The mark makes a mere switch of the foreground window change the text, as the
            // pressed button has to move then.
            shows += task.window == station_.windows().foreground ? u'*' : u' ';
            shows += task.text;
        }
    }
    // The text holds the width cut to 16 bits, so the full width is compared too. The text has at
    // least two characters, so it never equals the empty initial one and the first call draws the
    // bar.
    if (shows != taskBarShows_ || taskBar_.width() != bar.width()) {
        taskBarShows_ = shows;
        taskBar_.resize(bar.width(), bar.height());
        gdi::DrawTarget onBar = gdi::DrawTarget::whole(taskBar_);
        // ShellPainter draws in screen coordinates; the negative origin moves the bar's corner to
        // the surface's 0,0. For a bar with its top at 450, screen row 450 lands in row 0.
        onBar.originX = -bar.left;
        onBar.originY = -bar.top;
        gdi::Painter painter(onBar);
        ShellPainter(station_).paint(painter);
    }
    // Copied even when the bar was not redrawn, since compose() has painted over the whole screen.
    place(taskBar_, bar.left, bar.top);
}

void ScreenComposer::placeSurface(const Window& window) {
    const platform::Point origin = station_.windows().clientOrigin(window);
    place(window.surface, origin.x, origin.y);
}

// Copies the part of the surface that lies on the screen. A surface 100 wide at left -10 on a
// screen 240 wide gives fromX 10 and toX 100, so its columns 10 to 99 land in screen columns 0 to
// 89.
void ScreenComposer::place(const gdi::Surface& surface, std::int32_t left, std::int32_t top) {
    const platform::Point origin{left, top};
    const std::int32_t fromX = std::max(0, -origin.x);
    const std::int32_t toX = std::min(surface.width(), screen_.width() - origin.x);
    // Nothing is on screen sideways; going on would hand std::copy a reversed range. The rows need
    // no such test, as their loop then does not run.
    if (fromX >= toX) {
        return;
    }
    const std::int32_t fromY = std::max(0, -origin.y);
    const std::int32_t toY = std::min(surface.height(), screen_.height() - origin.y);
    for (std::int32_t y = fromY; y < toY; ++y) {
        const auto source = surface.row(y);
        std::copy(source.begin() + fromX, source.begin() + toX,
                  screen_.row(origin.y + y).begin() + origin.x + fromX);
    }
}

void ScreenComposer::drawFrame(gdi::Painter& screen, Window& window) {
    WindowManager& windows = station_.windows();
    const platform::Rect frame = windows.frameOf(window);
    // The four values are the thicknesses of the frame's sides, not a position; all zero means a
    // window without a frame.
    if (frame.left == 0 && frame.top == 0 && frame.right == 0 && frame.bottom == 0) {
        return;
    }
    const Theme& theme = *station_.display().profile().theme;
    const platform::Rect r = window.rect;
    const std::int32_t side = frame.left;
    // The border: an outline, lit and shaded edges inside it, the face between.
    screen.fill(r, theme.face);
    screen.frame(r, theme.darkShadow, 1);
    if (side > 1) {
        screen.frame({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, theme.light, 1);
    }
    // The top thickness includes the border: top 26 with side 4 leaves a caption of 22. A window
    // with a border alone has nothing left and is finished here.
    const std::int32_t captionHeight = frame.top - side;
    if (captionHeight <= 0) {
        return;
    }
    const bool active = windows.foreground == window.handle;
    const platform::Rect bar{r.left + side, r.top + side, r.right - side, r.top + frame.top};
    screen.gradient(bar, active ? theme.captionActive : theme.captionInactive,
                    active ? theme.captionActiveEnd : theme.captionInactiveEnd, true);
    std::int32_t textRight = bar.right - side;
    if ((window.style & platform::kWsSysMenu) != 0) {
        // The close box.
        const std::int32_t pad = std::max(2, captionHeight / 8);
        // The box is square: a caption of 22 gives a pad of 2 and a box of 18 by 18, its cross
        // inset by 5.4 and drawn 2.25 thick.
        const platform::Rect close{bar.right - captionHeight + pad, bar.top + pad, bar.right - pad,
                                   bar.bottom - pad};
        screen.fillRoundRect(close, theme.corner, 0xE0533C);
        const double inset = close.width() * 0.3;
        const gdi::PointF one[] = {{close.left + inset, close.top + inset},
                                   {close.right - inset, close.bottom - inset}};
        const gdi::PointF two[] = {{close.right - inset, close.top + inset},
                                   {close.left + inset, close.bottom - inset}};
        screen.polyline(one, std::max(1.5, close.width() / 8.0), 0xFFFFFF);
        screen.polyline(two, std::max(1.5, close.width() / 8.0), 0xFFFFFF);
        textRight = close.left - pad;
    }
    const gdi::RealFontPtr font = ShellPainter(station_).captionFont();
    screen.drawText(*font, window.text, {bar.left + 2 * side + 2, bar.top, textRight, bar.bottom},
                    platform::kDtSingleLine | platform::kDtVCenter | platform::kDtNoPrefix |
                        platform::kDtEndEllipsis,
                    theme.captionText);
}

}  // namespace sim::ui
