#pragma once
// What the main window calls to open the setup sheet. The program keeps one SetupScreens per
// run, built after the application object (it lends the app's record, applier, lock and
// scanning objects to the pages), and gives the application a TestPageScanCommand as its Test
// page, so a press of the scan button reaches the Test page while it is on screen.
#include "codewick/setup/setup_screens.h"
#include "codewick/setup/test_page_scan_command.h"
#include "platform/windows.h"

namespace codewick::setup {

inline void openSetupSheet(SetupScreens& screens, platform::Hwnd owner) {
    screens.openSetupSheet(owner);
}

}  // namespace codewick::setup
