/*
 * Holds the start menu's entries and open state, and turns them into screen rectangles for
 * painting and hit testing. open copies the catalogue into entries_, and find, start and the
 * geometry work on that copy until the next open. Painting and tapping both go through panel and
 * row, so what is drawn and what is hit stay in step.
 */
#include "sim/ui/start_menu.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/results.h"
#include "sim/fs/fs_name.h"
#include "sim/ui/shell_painter.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

namespace {

// A row is a finger's height; the panel takes most of the screen's width, as the shell's does.
constexpr std::int32_t kRowPad = 10;
constexpr std::int32_t kWidthFifths = 3;

}  // namespace

// An empty catalogue makes available false, so open then refuses.
void StartMenu::attach(Catalogue catalogue, Launch launch) {
    catalogue_ = std::move(catalogue);
    launch_ = std::move(launch);
}

bool StartMenu::open() {
    // Calling an empty std::function throws, so this test must precede the read below.
    if (!available()) {
        return false;
    }
    entries_ = catalogue_();
    open_ = true;
    station_.painting().changed();
    return true;
}

// Keeps entries_, which start still needs after closing.
void StartMenu::close() {
    if (!open_) {
        return;
    }
    open_ = false;
    station_.painting().changed();
}

std::optional<std::size_t> StartMenu::find(std::u16string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (fs::namesEqual(entries_[i].name, name)) {
            return i;
        }
    }
    return std::nullopt;
}

// A bad index or absent launcher returns before close, so the menu stays open on that error.
// Otherwise it closes first, even if the launch then fails.
std::uint32_t StartMenu::start(std::size_t index) {
    if (index >= entries_.size() || !launch_) {
        return platform::kErrorInvalidParameter;
    }
    close();
    return launch_(entries_[index].target);
}

platform::Rect StartMenu::panel() const {
    const Display& display = station_.display();
    const std::int32_t top = display.profile().taskBarHeight;
    const std::int32_t rowHeight = display.profile().taskBarHeight + kRowPad;
    const std::int32_t line = display.profile().theme->line;
    // As many rows as fit on the screen.
    const std::int32_t fit = std::max(0, (display.height() - top - 2 * line) / rowHeight);
    const std::int32_t rows = std::min(static_cast<std::int32_t>(entries_.size()), fit);
    return {0, top, display.width() * kWidthFifths / 5, top + rows * rowHeight + 2 * line};
}

// Does not check the index: entries past the last fitting row get a rectangle below the panel,
// which rowAt and paint detect by comparing bottoms.
platform::Rect StartMenu::row(std::size_t index) const {
    const platform::Rect p = panel();
    const std::int32_t line = station_.display().profile().theme->line;
    const std::int32_t rowHeight = station_.display().profile().taskBarHeight + kRowPad;
    const std::int32_t top = p.top + line + static_cast<std::int32_t>(index) * rowHeight;
    return {p.left + line, top, p.right - line, top + rowHeight};
}

std::optional<std::size_t> StartMenu::rowAt(std::int32_t x, std::int32_t y) const {
    if (!open_) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const platform::Rect r = row(i);
        if (r.bottom > panel().bottom) {
            break;
        }
        // Right and bottom edges are exclusive, so a point on the boundary of two rows belongs to
        // the lower one.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            return i;
        }
    }
    return std::nullopt;
}

void StartMenu::paint(gdi::Painter& screen) {
    if (!open_) {
        return;
    }
    const Theme& theme = *station_.display().profile().theme;
    const platform::Rect p = panel();
    // Background and frame go first, since the rows are drawn over them.
    screen.fill(p, theme.window);
    screen.frame(p, theme.frame, theme.line);
    const gdi::RealFontPtr font = ShellPainter(station_).menuFont();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const platform::Rect r = row(i);
        if (r.bottom > p.bottom) {
            break;
        }
        // The separator sits on a row's top edge, so the first row, right under the frame, has
        // none.
        if (i > 0) {
            screen.fill({r.left + kRowPad, r.top, r.right - kRowPad, r.top + 1}, theme.groupLine);
        }
        // kDtNoPrefix keeps an ampersand in a program's name as a character; a name too long for
        // the row ends in an ellipsis.
        screen.drawText(*font, entries_[i].name, {r.left + 2 * kRowPad, r.top, r.right - kRowPad, r.bottom},
                        platform::kDtSingleLine | platform::kDtVCenter | platform::kDtNoPrefix |
                            platform::kDtEndEllipsis,
                        theme.windowText);
    }
}

}  // namespace sim::ui
