#pragma once
// The handheld shell's start menu: the programs installed on the machine, opened by a tap on
// the start flag at the left of the task bar, closed by a tap anywhere off it or by starting
// one of them. The machine tells the menu what is installed and how a program starts (the
// shell knows no file); the menu asks each time it opens, so a program installed since shows
// at the next open.
//
// The screen composer draws it over every window, under the task bar's left end: one row per
// program, in the order the machine gives them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows.h"
#include "sim/ui/gdi/painter.h"

namespace sim::ui {

class WindowStation;

struct StartMenuEntry {
    std::u16string name;    // what the row reads
    std::u16string target;  // the program image it starts
};

class StartMenu {
public:
    using Catalogue = std::function<std::vector<StartMenuEntry>()>;
    // Starts the program image at the path; 0 or the platform's error code.
    using Launch = std::function<std::uint32_t(std::u16string_view target)>;

    explicit StartMenu(WindowStation& station) : station_(station) {}

    // A machine without them has no start menu.
    void attach(Catalogue catalogue, Launch launch);
    bool available() const { return static_cast<bool>(catalogue_); }

    // Reads the catalogue and shows the rows; false when there is no menu to open.
    bool open();
    void close();
    bool isOpen() const { return open_; }
    // The programs as read at the newest open.
    const std::vector<StartMenuEntry>& entries() const { return entries_; }
    // The row whose name is `name` (as written, case ignored).
    std::optional<std::size_t> find(std::u16string_view name) const;
    // Closes the menu and starts the row's program: its error code, kErrorInvalidParameter for
    // a row that is not there.
    std::uint32_t start(std::size_t index);

    // On the screen.
    platform::Rect panel() const;
    platform::Rect row(std::size_t index) const;
    std::optional<std::size_t> rowAt(std::int32_t x, std::int32_t y) const;
    void paint(gdi::Painter& screen);

private:
    WindowStation& station_;
    Catalogue catalogue_;
    Launch launch_;
    bool open_ = false;
    std::vector<StartMenuEntry> entries_;
};

}  // namespace sim::ui
