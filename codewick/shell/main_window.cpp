/*
 * Runs a full-screen dialog from creation to destruction. create passes this object to the dialog
 * manager as context, and MainDlgProc sorts the messages that come back through it, so the object
 * must outlive the window. initialise stores the window handle, fills in the texts, makes the
 * fonts and records the template's placement; after that a change of screen only re-applies one of
 * two layouts computed from the record. destroyed gives back what initialise acquired.
 */
#include "codewick/shell/main_window.h"

#include "codewick/resources/resource.h"
#include "codewick/setup/setup_entry.h"
#include "codewick/shell/codewick_app.h"
#include "platform/context_procedure.h"
#include "platform/debug.h"

namespace codewick::shell {

namespace {

struct FontUse {
    std::int32_t height;  // character height in pixels
    std::int32_t weight;
    int controls[2];  // 0: none
};

// Row i describes fonts_[i]. initialise loops up to fonts_.size(), so the rows and the array must
// change together: an extra row would be left out, and a missing one would be read past the end.
constexpr FontUse kFonts[] = {
    {27, 650, {IDC_MAIN_NAME, 0}},
    {23, 650, {IDC_MAIN_SETUP, IDC_MAIN_EXIT}},
    {16, 300, {IDC_MAIN_FIRMWARE_LABEL, IDC_MAIN_FIRMWARE}},
};

platform::LogFont logFont(const FontUse& use) {
    platform::LogFont font;
    // A negative height asks for the height of the characters themselves, so 27 becomes -27; a
    // positive 27 would be matched against the whole cell, leading included, and give smaller
    // letters.
    font.lfHeight = -use.height;
    font.lfWeight = use.weight;
    font.lfCharSet = platform::kDefaultCharset;
    font.lfPitchAndFamily = platform::kVariablePitch | platform::kFfSwiss;
    const char16_t face[] = u"MS Sans Serif";
    // The bound counts the terminator too: 13 characters and the null make 14 elements.
    for (std::size_t i = 0; i < sizeof(face) / sizeof(face[0]); ++i) {
        font.lfFaceName[i] = face[i];
    }
    return font;
}

}  // namespace

platform::Hwnd MainWindow::create(platform::Hwnd wedge) {
    return system_.windows().createDialogParam(platform::kOwnModule, IDD_MAIN, wedge,
                                               platform::onContext<&MainWindow::MainDlgProc>, this,
                                               0);
}

std::intptr_t MainWindow::MainDlgProc(platform::Hwnd window, std::uint32_t message,
                                      platform::WParam wParam, platform::LParam) {
    switch (message) {
        case platform::kWmInitDialog:
            initialise(window);
            return 1;
        case platform::kWmCommand:
            command(window, platform::loWord(wParam));
            return 1;
        case platform::kWmSettingChange:
            if (wParam == platform::kSettingChangeReset) {
                screenChanged(window);
            }
            return 0;
        case platform::kWmDestroy:
            destroyed();
            return 1;
        default:
            return 0;
    }
}

void MainWindow::initialise(platform::Hwnd window) {
    platform::Windows& windows = system_.windows();
    window_ = window;
    platform::ShMenuBarInfo bar;
    bar.hwndParent = window;
    bar.dwFlags = platform::kShcmbfEmptyBar;
    bar.hInstRes = platform::kOwnModule;
    // A failed call leaves the null handle, which destroyed takes to mean there is no bar to
    // destroy.
    commandBar_ = system_.shell().shCreateMenuBar(&bar) ? bar.hwndMB : platform::kNullHwnd;
    fullScreen(window);

    windows.setDlgItemText(window, IDC_MAIN_NAME, u"Codewick");
    windows.setDlgItemText(window, IDC_MAIN_VERSION, u"version 2.5.5");
    windows.setDlgItemText(window, IDC_MAIN_FIRMWARE, app_.commands().engineRevision());
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        fonts_[i] = windows.createFontIndirect(logFont(kFonts[i]));
        for (const int id : kFonts[i].controls) {
            if (id != 0) {
                // Without an immediate redraw.
                windows.sendDlgItemMessage(window, id, platform::kWmSetFont, fonts_[i].value, 0);
            }
        }
    }
    // Must come before any layout is applied, while the controls still stand where the template
    // put them, even when the program starts in landscape: applyLandscape computes from this
    // record and a later turn to portrait restores it.
    layout_.record(window);
    if (landscape()) {
        layout_.applyLandscape(window, windows.getSystemMetrics(platform::kSmCxScreen));
        fullScreen(window);
    }
}

void MainWindow::command(platform::Hwnd window, int id) {
    platform::Windows& windows = system_.windows();
    switch (id) {
        case platform::kIdCancel:
            windows.showWindow(window, platform::kSwMinimize);
            break;
        case IDC_MAIN_SETUP:
            setup::openSetupSheet(setup_, window);
            break;
        case IDC_MAIN_EXIT:
            // The send returns only after the owner has handled the close. An owned window is
            // destroyed along with its owner, so nothing here uses the window afterwards.
            windows.sendMessage(windows.getWindow(window, platform::kGwOwner), platform::kWmClose,
                                0, 0);
            break;
        default:
            break;
    }
}

// Both layouts start from the record, not from where the controls stand now, so repeated messages
// never shift them further.
void MainWindow::screenChanged(platform::Hwnd window) {
    if (landscape()) {
        layout_.applyLandscape(window,
                               system_.windows().getSystemMetrics(platform::kSmCxScreen));
    } else {
        layout_.applyPortrait(window);
    }
    // Either way the window is made to fill the screen as it now stands: left at its landscape
    // size, the portrait layout would put the lower controls outside the window.
    fullScreen(window);
}

void MainWindow::destroyed() {
    platform::debugPrintf(system_.debug(), u"Main Dlg Destroy\r\n");
    for (platform::Hfont& font : fonts_) {
        if (font.valid()) {
            system_.windows().deleteFont(font);
            font = {};
        }
    }
    if (commandBar_.valid()) {
        system_.windows().destroyWindow(commandBar_);
        commandBar_ = platform::kNullHwnd;
    }
    window_ = platform::kNullHwnd;
}

bool MainWindow::landscape() {
    platform::Windows& windows = system_.windows();
    // The comparison is strict, so a square screen counts as portrait: 320 x 240 gives true, 240 x
    // 320 and 240 x 240 give false.
    return windows.getSystemMetrics(platform::kSmCxScreen) >
           windows.getSystemMetrics(platform::kSmCyScreen);
}

void MainWindow::fullScreen(platform::Hwnd window) {
    platform::ShInitDlgInfo info;
    info.hDlg = window;
    info.dwFlags = platform::kShidifFullScreenNoMenuBar | platform::kShidifCancelButton;
    system_.shell().shInitDialog(&info);
}

}  // namespace codewick::shell
