/*
 * Records where a dialog's controls stand and later moves them to that placement or to one
 * computed from it for a wide screen. record must run before either apply method, because both
 * take positions and sizes from the table, which is all zeros until then. The indexes below follow
 * the order of kMainControls, and the table uses the same order, so a reordering has to be made in
 * both places.
 */
#include "codewick/shell/main_window_layout.h"

namespace codewick::shell {

namespace {

// Indexes into the table.
constexpr std::size_t kLogo = 0;
constexpr std::size_t kIcon = 1;
constexpr std::size_t kName = 2;
constexpr std::size_t kVersion = 3;
constexpr std::size_t kSetup = 4;
constexpr std::size_t kExit = 5;
constexpr std::size_t kFirmwareLabel = 6;
constexpr std::size_t kFirmware = 7;

}  // namespace

void MainWindowLayout::record(platform::Hwnd mainWindow) {
    windows_.getWindowRect(mainWindow, &table_.window);
    // The old top is copied first because the next line turns it to 0. A window from 26 to 320 is
    // recorded as 0 to 294; left and right stay in screen coordinates.
    const int top = table_.window.top;
    table_.window.top -= top;
    table_.window.bottom -= top;
    // Controls are kept in the window's client coordinates, the ones moveWindow takes, so a
    // window with a frame or off the screen's left edge still gets its controls back exactly.
    for (std::size_t i = 0; i < kMainControls.size(); ++i) {
        platform::Rect rect;
        windows_.getWindowRect(windows_.getDlgItem(mainWindow, kMainControls[i]), &rect);
        platform::Point topLeft{rect.left, rect.top};
        platform::Point bottomRight{rect.right, rect.bottom};
        windows_.screenToClient(mainWindow, &topLeft);
        windows_.screenToClient(mainWindow, &bottomRight);
        table_.controls[i] = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
}

void MainWindowLayout::applyPortrait(platform::Hwnd mainWindow) {
    for (std::size_t i = 0; i < kMainControls.size(); ++i) {
        place(mainWindow, i, {table_.controls[i].left, table_.controls[i].top});
    }
}

void MainWindowLayout::applyLandscape(platform::Hwnd mainWindow, int screenWidth) {
    const auto positions = landscapePositions(table_, screenWidth);
    for (std::size_t i = 0; i < kMainControls.size(); ++i) {
        place(mainWindow, i, positions[i]);
    }
}

std::array<platform::Point, kMainControls.size()> MainWindowLayout::landscapePositions(
    const MainLayoutTable& table, int screenWidth) {
    const platform::Rect& b1 = table.controls[kSetup];
    const platform::Rect& b2 = table.controls[kExit];
    const int buttonWidth = b1.right - b1.left;
    // One shift serves the upper controls and the firmware line, so they keep their places
    // relative to each other. With a screen 320 wide and a button 100 wide at 70, it is 110 - 70 =
    // 40.
    const int dx = (screenWidth - buttonWidth) / 2 - b1.left;
    // The same gap goes left of, between and right of the buttons: (320 - 200) / 3 = 40 puts them
    // at 40 and 180, and the second ends at 280.
    const int gap = (screenWidth - 2 * buttonWidth) / 3;
    // Putting both buttons in one row frees the height between their recorded tops, so the
    // firmware line moves up by that much and a further 40.
    const int rise = b2.top - b1.top;
    const auto& c = table.controls;
    std::array<platform::Point, kMainControls.size()> at{};
    at[kLogo] = {c[kLogo].left + dx, c[kLogo].top - 10};
    at[kIcon] = {c[kIcon].left + dx, c[kIcon].top - 20};
    at[kName] = {c[kName].left + dx, c[kName].top - 20};
    at[kVersion] = {c[kVersion].left + dx, c[kVersion].top - 20};
    at[kSetup] = {gap, b1.top - 30};
    at[kExit] = {2 * gap + buttonWidth, b1.top - 30};
    at[kFirmwareLabel] = {c[kFirmwareLabel].left + dx, c[kFirmwareLabel].top - rise - 40};
    at[kFirmware] = {c[kFirmware].left + dx, c[kFirmware].top - rise - 40};
    return at;
}

void MainWindowLayout::place(platform::Hwnd mainWindow, std::size_t index, platform::Point at) {
    const platform::Rect& rect = table_.controls[index];
    windows_.moveWindow(windows_.getDlgItem(mainWindow, kMainControls[index]), at.x, at.y,
                        rect.right - rect.left, rect.bottom - rect.top, false);
}

}  // namespace codewick::shell
