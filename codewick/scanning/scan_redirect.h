#pragma once
// The scan redirection: while the Test page is on screen it takes over the scan button, and a
// press fills the page instead of typing into the focused application.
//
// testScanWindow is the page's handle while it is on screen, otherwise empty (the initial
// value); the Test page and the setup sheet write it, the scan thread reads it. It is one word,
// written and read whole, so it needs no lock. The command to the page is sent without holding
// the engine lock, so the page's own try for the lock succeeds.
#include "codewick/scanning/test_page_command.h"
#include "platform/windows.h"

namespace codewick::scanning {

class ScanRedirect {
public:
    // `page` may be null while there are no windows: nothing is ever redirected then.
    explicit ScanRedirect(TestPageCommand* page) : page_(page) {}

    platform::Hwnd testScanWindow() const { return testScanWindow_; }
    void setTestScanWindow(platform::Hwnd window) { testScanWindow_ = window; }
    void clearTestScanWindow() { testScanWindow_ = platform::kNullHwnd; }

    // When the Test page is on screen, hands it the scan and returns true; otherwise false.
    bool redirectScan();

private:
    TestPageCommand* page_;
    platform::Hwnd testScanWindow_ = platform::kNullHwnd;
};

}  // namespace codewick::scanning
