/*
 * Runs a tabbed dialog from creation to destruction. open() creates the window with this object as
 * context, and the initialisation message that arrives during that call makes initialise() build
 * the tabs and pages. Later messages switch pages through showSelectedPage() or close the sheet,
 * and destroyed() resets the state that the next opening depends on. There is one set of window
 * handles per object, so a sheet has to be closed before it is opened again.
 */
#include "codewick/setup/setup_sheet.h"

#include "platform/context_procedure.h"
#include "platform/controls.h"
#include "platform/shell.h"

namespace codewick::setup {

namespace {

using platform::Hwnd;

// The tab control takes x in the low word and y in the high word: 75 by 41 becomes 0x0029004B.
platform::LParam packTabSize(int x, int y) {
    return platform::makeLParam(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
}

}  // namespace

Hwnd SetupSheet::open(Hwnd owner) {
    platform::Windows& windows = system_.windows();
    // The initialisation message is handled before this call returns, so on success the tabs and
    // pages already exist when the caption is removed and the sheet is shown.
    const Hwnd sheet =
        windows.createDialogParam(platform::kOwnModule, layout_.templateId, owner,
                                  platform::onContext<&SetupSheet::SheetProc>, this, 0);
    if (!sheet.valid()) {
        return sheet;
    }
    const auto style =
        static_cast<std::uint32_t>(windows.getWindowLong(sheet, platform::kGwlStyle));
    windows.setWindowLong(sheet, platform::kGwlStyle,
                          static_cast<platform::LParam>(style & ~platform::kWsCaption));
    windows.showWindow(sheet, platform::kSwShow);
    windows.updateWindow(sheet);
    return sheet;
}

std::intptr_t SetupSheet::SheetProc(Hwnd sheet, std::uint32_t message, platform::WParam wParam,
                                    platform::LParam lParam) {
    switch (message) {
        case platform::kWmInitDialog:
            initialise(sheet);
            return 1;
        case platform::kWmNotify: {
            // Any sender's selection change: the sheet has one tab control.
            const auto* header = reinterpret_cast<const platform::NmHdr*>(lParam);
            if (header != nullptr && header->code == platform::kTcnSelChange) {
                showSelectedPage();
            }
            return 0;
        }
        case platform::kWmGesture:
            // A gesture that left the selected tab alone costs nothing, as showSelectedPage()
            // returns when the selection equals shownPage_.
            showSelectedPage();
            return 0;
        case platform::kWmCommand:
            if (platform::loWord(wParam) == platform::kIdOk) {
                // The shell's Done button arrives as this OK command. sendMessage() returns only
                // after the close has been handled, so the window is already gone by the next
                // line.
                system_.windows().sendMessage(sheet, platform::kWmClose, 0, 0);
                return 1;
            }
            return 0;
        case platform::kWmClose:
            // A dialog's default handling would turn the close into a cancel command; the
            // sheet has none, so it goes away here, with the tab control and its pages.
            system_.windows().destroyWindow(sheet);
            return 1;
        case platform::kWmActivate:
            // Leaving the sheet gives the scan button back to the focused application.
            if (!layout_.isCodeOptions && platform::loWord(wParam) == platform::kWaInactive) {
                redirect_.clearTestScanWindow();
            }
            return 0;
        case platform::kWmDestroy:
            destroyed();
            return 0;
        default:
            return 0;
    }
}

// The order matters. window_ is set first because showSelectedPage() clears the status text
// through it, and the status target is in place before any page is created, so a page can already
// use it while it initialises. The page table, tab control and page count must all be ready before
// createPages().
void SetupSheet::initialise(Hwnd sheet) {
    platform::Windows& windows = system_.windows();
    window_ = sheet;
    createMenuBar(sheet);
    const Hwnd status = windows.getDlgItem(sheet, layout_.statusLineId);
    if (layout_.isCodeOptions) {
        // The former target has to be read before setTarget() replaces it; destroyed() hands it
        // back.
        savedStatusLine_ = statusLine_.target();
    }
    statusLine_.setTarget(status);

    platform::ShInitDlgInfo done;
    done.dwMask = platform::kShidimFlags;
    done.hDlg = sheet;
    done.dwFlags = platform::kShidifDoneButton;
    system_.shell().shInitDialog(&done);

    fillPageTable();
    tabControl_ = windows.getDlgItem(sheet, layout_.tabControlId);
    setTabMetrics();
    pageCount_ = static_cast<int>(kSheetPageCount);
    createPages();
    showSelectedPage();
}

void SetupSheet::createMenuBar(Hwnd sheet) {
    platform::ShMenuBarInfo bar;
    bar.cbSize = 36;
    bar.hwndParent = sheet;
    bar.dwFlags = platform::kShcmbfEmptyBar;
    bar.hInstRes = platform::kOwnModule;
    // Without a bar the sheet works all the same.
    menuBar_ = system_.shell().shCreateMenuBar(&bar) ? bar.hwndMB : platform::kNullHwnd;
}

void SetupSheet::fillPageTable() {
    // Clearing the table drops the window handles of the last opening and zeroes the titles. The
    // copy below writes at most 47 characters, so the 48th stays a terminator.
    pages_ = {};
    for (std::size_t i = 0; i < kSheetPageCount; ++i) {
        const PageEntry& entry = layout_.pages[i];
        SheetPage& page = pages_[i];
        page.dialogId = entry.dialogId;
        // Cut to the entry's capacity, always terminated.
        for (std::size_t c = 0; c + 1 < kPageTitleCapacity && entry.title[c] != u'\0'; ++c) {
            page.title[c] = entry.title[c];
        }
        const PageHandler handler = directory_.pageHandler(entry.kind);
        page.procedure = handler.procedure;
        page.context = handler.context;
    }
}

void SetupSheet::setTabMetrics() {
    platform::Windows& windows = system_.windows();
    // The minimum width is passed as a plain number, while size and padding are packed pairs.
    windows.sendMessage(tabControl_, platform::kTcmSetMinTabWidth, 0, kMinTabWidth);
    windows.sendMessage(tabControl_, platform::kTcmSetItemSize, 0,
                        packTabSize(kTabWidth, kTabHeight));
    windows.sendMessage(tabControl_, platform::kTcmSetPadding, 0,
                        packTabSize(kTabPaddingX, kTabPaddingY));
}

void SetupSheet::createPages() {
    platform::Windows& windows = system_.windows();
    for (int i = 0; i < pageCount_; ++i) {
        SheetPage& page = pages_[static_cast<std::size_t>(i)];
        platform::TcItem item;
        item.mask = platform::kTcifText;
        // The tab control copies the text while it handles the insert, so the item can be a local.
        item.pszText = page.title.data();
        item.cchTextMax = static_cast<int>(kPageTitleCapacity);
        item.iImage = -1;
        windows.sendMessage(tabControl_, platform::kTcmInsertItem, static_cast<platform::WParam>(i),
                            reinterpret_cast<platform::LParam>(&item));
        // The tab control is the parent, which ties the page's lifetime to the sheet. If creation
        // fails, the tab remains and the handle is invalid; tab and table indexes still match, and
        // showSelectedPage() skips that page.
        page.window = windows.createDialogParam(platform::kOwnModule, page.dialogId, tabControl_,
                                                page.procedure, page.context, 0);
    }
}

void SetupSheet::showSelectedPage() {
    platform::Windows& windows = system_.windows();
    const auto selected =
        static_cast<int>(windows.sendMessage(tabControl_, platform::kTcmGetCurSel, 0, 0));
    // With no tab selected this is -1, which differs from kNoPageShown (-2), so the first call
    // after opening always gets past the comparison. Going from tab 0 to tab 3 shows page 3 and
    // hides the other seven.
    if (selected == shownPage_) {
        return;
    }
    shownPage_ = selected;
    for (int i = 0; i < pageCount_; ++i) {
        const Hwnd page = pages_[static_cast<std::size_t>(i)].window;
        if (page.valid()) {
            windows.showWindow(page, i == selected ? platform::kSwShow : platform::kSwHide);
        }
    }
    // This sheet's own line: a sheet switches pages only while it is in front.
    windows.setDlgItemText(window_, layout_.statusLineId, u"");
}

void SetupSheet::destroyed() {
    if (menuBar_.valid()) {
        system_.windows().destroyWindow(menuBar_);
        menuBar_ = platform::kNullHwnd;
    }
    // Without this reset, a reopened sheet whose first tab is selected could match the old index,
    // and its new pages would never be shown.
    shownPage_ = kNoPageShown;
    if (layout_.isCodeOptions) {
        // Pages of the setup sheet send to whatever the target is at that moment, so their texts
        // reach their own line again.
        statusLine_.setTarget(savedStatusLine_);
    }
    window_ = platform::kNullHwnd;
}

}  // namespace codewick::setup
