/*
 * Finds text that a machine's screen fails to show whole by reading the text records kept in each
 * window, not by comparing pixels. repaintAll marks the windows, the caller runs the simulation so
 * that they draw, and cutTexts then reads the records; without that run they may describe an older
 * paint. Both walk the station's window list and pass over windows that are not visible.
 * saveScreen and describe turn a stop's screen and its findings into a picture and a line to read.
 */
#include "tests/sim/ui/text_fit/text_fit_check.h"

#include <filesystem>

#include "platform/controls.h"
#include "sim/ui/controls/combo_box_control.h"
#include "sim/ui/driver/screen_image.h"
#include "host/text/utf.h"
#include "sim/ui/gdi/draw_target.h"
#include "sim/ui/window_station.h"

namespace sim::ui::testing {

namespace {

// An edit needs both styles to be left out: a single-line edit, or a multi-line one without the
// scroll bar, is still checked.
bool meantToCut(const Window& w) {
    const BuiltIn kind = w.windowClass->builtIn;
    if (kind == BuiltIn::TabControl) {
        return true;
    }
    return kind == BuiltIn::Edit && (w.style & platform::kEsMultiLine) != 0 &&
           (w.style & platform::kWsVScroll) != 0;
}

// Gives for example "ComboBox 1501". CutText compares this string, so a change of format breaks
// the match with the documented cuts.
std::string controlName(const Window& w) {
    return host::text::utf8(w.windowClass->name) + " " + std::to_string(w.id);
}

// The shell's bars on the screen that cover windows beneath them: the task bar, and each menu
// bar in front of `top`.
std::vector<platform::Rect> shellBars(WindowStation& station, const Window& top) {
    std::vector<platform::Rect> bars;
    if (station.shell().taskBarVisible() && station.display().profile().handheldShell) {
        bars.push_back(station.shell().taskBarRect());
    }
    WindowManager& windows = station.windows();
    // The order runs from the front to the back, so stopping at `top` leaves out the menu bars
    // behind it.
    for (platform::Hwnd h : windows.zOrder()) {
        if (h == top.handle) {
            break;
        }
        const Window* w = windows.find(h);
        if (w != nullptr && w->visibleFlag() && w->windowClass->builtIn == BuiltIn::MenuBar) {
            bars.push_back(w->rect);
        }
    }
    return bars;
}

}  // namespace

void repaintAll(machines::Machine& machine) {
    WindowStation& station = machine.windows();
    WindowManager& windows = station.windows();
    for (platform::Hwnd h : windows.allWindows()) {
        if (Window* w = windows.find(h); w != nullptr && windows.visible(*w)) {
            station.painting().invalidate(*w, nullptr, true, false);
        }
    }
}

std::vector<CutText> cutTexts(machines::Machine& machine, const std::string& screen) {
    WindowStation& station = machine.windows();
    WindowManager& windows = station.windows();
    std::vector<CutText> cut;
    for (platform::Hwnd h : windows.allWindows()) {
        Window* w = windows.find(h);
        if (w == nullptr || w->dead || !windows.visible(*w) || windows.topLevelOf(*w).minimised() ||
            meantToCut(*w)) {
            continue;
        }
        const std::vector<platform::Rect> bars = shellBars(station, windows.topLevelOf(*w));
        const platform::Point origin = windows.clientOrigin(*w);
        for (const gdi::TextRecord& t : w->texts) {
            // Cut ink is reported first and ends the work on this text, so a text both cut and
            // covered gives one entry.
            if (t.clippedInk > 0) {
                cut.push_back({screen, controlName(*w), host::text::utf8(t.text), t.clippedInk});
                continue;
            }
            // Text records hold client coordinates and the bars screen coordinates: with the
            // client origin at x = 100, ink from 10 to 60 becomes 110 to 160.
            const platform::Rect ink = gdi::offsetRect(
                {t.inkLeft, t.inkTop, t.inkRight, t.inkBottom}, origin.x, origin.y);
            for (const platform::Rect& bar : bars) {
                if (!gdi::isEmpty(ink) && !gdi::isEmpty(gdi::intersect(ink, bar))) {
                    const bool task = bar.top == 0 && station.display().profile().taskBarAtTop;
                    cut.push_back({screen, controlName(*w), host::text::utf8(t.text), 0,
                                   task ? "under the task bar" : "under the menu bar"});
                    break;
                }
            }
        }
        // Items are measured even while the list is closed, so no ink is counted. An item of 332
        // pixels in a room of 322 is reported; one of exactly 322 fits.
        if (auto* combo = dynamic_cast<ComboBoxControl*>(w->control.get())) {
            ControlState state;
            combo->describe(station, *w, state);
            const gdi::RealFontPtr font = station.realFont(w->font);
            const std::int32_t room = combo->itemTextWidth(station, *w);
            for (const std::u16string& item : state.items) {
                if (font->width(item) > room) {
                    cut.push_back({screen, controlName(*w) + " list", host::text::utf8(item), 0});
                }
            }
        }
    }
    return cut;
}

host::Result<void> saveScreen(machines::Machine& machine, const std::string& folder,
                              const std::string& screen) {
    // A run of other characters becomes one dash, and none is put at the start: "pc ENU: welcome"
    // gives "pc-ENU-welcome". Screens that differ only in punctuation therefore share one picture.
    std::string name;
    for (char c : screen) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) {
            name.push_back(c);
        } else if (!name.empty() && name.back() != '-') {
            name.push_back('-');
        }
    }
    std::filesystem::create_directories(folder);
    return ScreenImage(machine.windows()).writePng(folder + "/" + name + ".png");
}

std::string describe(const CutText& cut) {
    return cut.screen + " | " + cut.control + " | \"" + cut.text + "\" | " + cut.how + " (" +
           std::to_string(cut.ink) + " ink pixels)";
}

}  // namespace sim::ui::testing
