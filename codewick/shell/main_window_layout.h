#pragma once
// The main window's two layouts. The portrait table is recorded once from the template's own
// placement (the window relative to its top, the controls in its client coordinates), so going back to portrait puts every
// control exactly where the template had it. The landscape layout centres the upper controls
// and stands the two buttons side by side in one row, from the recorded rectangles and the
// screen's width, with integer divisions.
#include <array>
#include <cstddef>

#include "platform/windows.h"

namespace codewick::shell {

// The eight controls in the order the table keeps them.
inline constexpr std::array<int, 8> kMainControls = {1057, 1058, 1053, 1054,
                                                     1051, 1052, 1056, 1055};

struct MainLayoutTable {
    platform::Rect window;
    std::array<platform::Rect, kMainControls.size()> controls;
};

class MainWindowLayout {
public:
    explicit MainWindowLayout(platform::Windows& windows) : windows_(windows) {}

    void record(platform::Hwnd mainWindow);
    void applyPortrait(platform::Hwnd mainWindow);
    void applyLandscape(platform::Hwnd mainWindow, int screenWidth);
    const MainLayoutTable& table() const { return table_; }

    // Where each control's top-left corner goes in landscape, in the table's order.
    static std::array<platform::Point, kMainControls.size()> landscapePositions(
        const MainLayoutTable& table, int screenWidth);

private:
    void place(platform::Hwnd mainWindow, std::size_t index, platform::Point at);

    platform::Windows& windows_;
    MainLayoutTable table_{};
};

}  // namespace codewick::shell
