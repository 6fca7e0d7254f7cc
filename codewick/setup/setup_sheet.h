#pragma once
// One setup sheet: a modeless dialog whose tab control hosts eight pages, one shown at a
// time, with the status line below and the shell's Done button in the title bar. The same
// procedure serves the setup sheet and the code options sheet; the layout says which it is.
//
// The state lives for the whole run and is set up afresh each time the sheet opens; all of it
// is touched on the user-interface thread only. The page windows are children of the tab
// control, so destroying the sheet destroys them.
#include <array>
#include <cstdint>

#include "codewick/scanning/scan_redirect.h"
#include "codewick/setup/page_directory.h"
#include "codewick/setup/sheet_layout.h"
#include "codewick/setup/sheet_page.h"
#include "codewick/setup/status_line.h"
#include "platform/system.h"

namespace codewick::setup {

// Tab metrics in pixels, for the handheld's tab control.
inline constexpr int kMinTabWidth = 75;
inline constexpr int kTabWidth = 75;
inline constexpr int kTabHeight = 41;
inline constexpr int kTabPaddingX = 10;
inline constexpr int kTabPaddingY = 6;
// The shown page before the first selection, and after the sheet is gone.
inline constexpr int kNoPageShown = -2;

class SetupSheet {
public:
    SetupSheet(platform::System& system, const SheetLayout& layout, PageDirectory& pages,
               StatusLine& statusLine, scanning::ScanRedirect& redirect)
        : system_(system),
          layout_(layout),
          directory_(pages),
          statusLine_(statusLine),
          redirect_(redirect) {}
    SetupSheet(const SetupSheet&) = delete;
    SetupSheet& operator=(const SetupSheet&) = delete;

    // Creates the sheet owned by `owner`, takes its caption away and shows it; null when the
    // template cannot be made into a dialog.
    platform::Hwnd open(platform::Hwnd owner);

    std::intptr_t SheetProc(platform::Hwnd sheet, std::uint32_t message, platform::WParam wParam,
                            platform::LParam lParam);

    // Readings for the pages and the tests.
    platform::Hwnd window() const { return window_; }
    int shownPage() const { return shownPage_; }
    platform::Hwnd menuBar() const { return menuBar_; }
    const SheetPage& page(std::size_t index) const { return pages_[index]; }

private:
    void initialise(platform::Hwnd sheet);
    void createMenuBar(platform::Hwnd sheet);
    void fillPageTable();
    void setTabMetrics();
    void createPages();
    void showSelectedPage();
    void destroyed();

    platform::System& system_;
    const SheetLayout& layout_;
    PageDirectory& directory_;
    StatusLine& statusLine_;
    scanning::ScanRedirect& redirect_;

    platform::Hwnd window_;
    std::array<SheetPage, kSheetPageCount> pages_{};
    int pageCount_ = 0;
    platform::Hwnd tabControl_;
    int shownPage_ = kNoPageShown;
    platform::Hwnd menuBar_;
    platform::Hwnd savedStatusLine_;
};

}  // namespace codewick::setup
