/*
 * Opens modeless help dialogs and handles their messages from creation to destruction. open()
 * creates the dialog, which runs initialise() through the init message, then strips the caption
 * and shows it. Done and a direct close both end in the close message, and destroying the dialog
 * leads to destroyed(), which removes the menu bar.
 */
#include "codewick/setup/general_help.h"

#include "codewick/resources/resource.h"
#include "platform/context_procedure.h"
#include "platform/controls.h"
#include "platform/shell.h"

namespace codewick::setup {

// The dialog procedure is bound to this object, so the object has to outlive each dialog it opens.
void GeneralHelp::open(platform::Hwnd owner) {
    platform::Windows& windows = system_.windows();
    const platform::Hwnd dialog =
        windows.createDialogParam(platform::kOwnModule, IDD_GENERAL_HELP, owner,
                                  platform::onContext<&GeneralHelp::GeneralHelpProc>, this, 0);
    if (!dialog.valid()) {
        return;
    }
    // Clears the caption bit alone, keeping the template's other style bits, before the dialog is
    // shown.
    const auto style =
        static_cast<std::uint32_t>(windows.getWindowLong(dialog, platform::kGwlStyle));
    windows.setWindowLong(dialog, platform::kGwlStyle,
                          static_cast<platform::LParam>(style & ~platform::kWsCaption));
    windows.showWindow(dialog, platform::kSwShow);
    windows.updateWindow(dialog);
}

std::intptr_t GeneralHelp::GeneralHelpProc(platform::Hwnd dialog, std::uint32_t message,
                                           platform::WParam wParam, platform::LParam) {
    // Returning 1 marks a message as handled; 0 leaves it to the dialog's default handling.
    switch (message) {
        case platform::kWmInitDialog:
            initialise(dialog);
            return 1;
        case platform::kWmCommand:
            if (platform::loWord(wParam) == platform::kIdOk) {
                // Goes through the close message so that the dialog is destroyed in one place.
                system_.windows().sendMessage(dialog, platform::kWmClose, 0, 0);
                return 1;
            }
            return 0;
        case platform::kWmClose:
            // A dialog's default handling would turn the close into a cancel command; the help
            // has none, so it goes away here.
            system_.windows().destroyWindow(dialog);
            return 1;
        case platform::kWmDestroy:
            destroyed(dialog);
            return 0;
        default:
            return 0;
    }
}

void GeneralHelp::initialise(platform::Hwnd dialog) {
    platform::ShMenuBarInfo bar;
    bar.cbSize = 36;
    bar.hwndParent = dialog;
    bar.dwFlags = platform::kShcmbfEmptyBar;
    bar.hInstRes = platform::kOwnModule;
    // Without a bar the help reads all the same.
    const platform::Hwnd menuBar =
        system_.shell().shCreateMenuBar(&bar) ? bar.hwndMB : platform::kNullHwnd;
    // Stored even when no bar was made: the null handle tells destroyed() that there is nothing to
    // remove.
    system_.windows().setWindowLong(dialog, platform::kDwlUser,
                                    static_cast<platform::LParam>(menuBar.value));

    platform::ShInitDlgInfo done;
    done.dwMask = platform::kShidimFlags;
    done.hDlg = dialog;
    done.dwFlags = platform::kShidifDoneButton;
    system_.shell().shInitDialog(&done);
}

void GeneralHelp::destroyed(platform::Hwnd dialog) {
    platform::Windows& windows = system_.windows();
    // The user word can still be read here because the window exists until its destroy message has
    // been handled.
    const platform::Hwnd menuBar{
        static_cast<std::uint32_t>(windows.getWindowLong(dialog, platform::kDwlUser))};
    if (menuBar.valid()) {
        windows.destroyWindow(menuBar);
    }
}

}  // namespace codewick::setup
