/*
 * Gives ordinary desktop windows the behaviour of the handheld's shell: a popup strip serves as
 * the menu bar, the title bar's close box as the Done or X button, and dialogs are fitted to the
 * work area. What must be remembered about a window is kept in window properties, not in the
 * class. setTitleButton hooks the window's procedure, and titleButtonProcedure then acts on those
 * properties and removes them when the window goes. The flags shInitDialog stores are used again
 * by shHandleWmSettingChange.
 */
#include "win32/backend/shell_service.h"

#include "win32/backend/handles.h"

namespace win32 {

namespace {

// Compared exactly with the caller's cbSize, so a shorter or longer record is refused before its
// other fields are read.
constexpr std::uint32_t kMenuBarInfoSize = 36;
constexpr std::uint32_t kActivateInfoSize = 12;
constexpr wchar_t kMenuBarClass[] = L"menu_worker";
// The handheld's bar is 52 pixels high at its 192 dots per inch.
constexpr int kMenuBarHeightAt96 = 26;

// What a dialog's title bar button does, and how the dialog was sized, kept with the window.
constexpr wchar_t kTitleButtonProperty[] = L"TalvikShellTitleButton";
constexpr wchar_t kSizingProperty[] = L"TalvikShellSizing";
constexpr wchar_t kOldProcedureProperty[] = L"TalvikShellProcedure";
constexpr std::uintptr_t kButtonNone = 1;  // properties cannot hold 0
constexpr std::uintptr_t kButtonDone = 2;
constexpr std::uintptr_t kButtonCancel = 3;

// What frames a desktop window: its caption, border and sizing frame.
constexpr DWORD kFrameStyles = WS_CAPTION | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME;

// A dialog is resized only if at least one of these is set.
constexpr std::uint32_t kSizingFlags = platform::kShidifSizeDlg |
                                       platform::kShidifSizeDlgFullScreen |
                                       platform::kShidifFullScreenNoMenuBar;

int menuBarHeight() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    // Scales with the screen and rounds to the nearest pixel: at 120 dots per inch, 26 * 120 / 96
    // is 32.5 and gives 33. Without a screen context the height is 26.
    return MulDiv(kMenuBarHeightAt96, dpi, 96);
}

bool registerMenuBarClass() {
    WNDCLASSW bar{};
    bar.lpfnWndProc = &DefWindowProcW;
    bar.hInstance = GetModuleHandleW(nullptr);
    bar.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    bar.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    bar.lpszClassName = kMenuBarClass;
    // From the second menu bar on, the class is already there, which counts as success.
    return RegisterClassW(&bar) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The dialog's title bar close box does what the shell's Done or X button does.
LRESULT CALLBACK titleButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Read before anything else, because the WM_NCDESTROY branch removes the property while the
    // last line still needs the procedure.
    const auto old = reinterpret_cast<WNDPROC>(GetPropW(window, kOldProcedureProperty));
    // Windows uses the low four bits of wParam itself, so they are masked off: 0xF063 becomes
    // 0xF060, which is SC_CLOSE.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        const auto button =
            reinterpret_cast<std::uintptr_t>(GetPropW(window, kTitleButtonProperty));
        if (button == kButtonDone || button == kButtonCancel) {
            // Posted and not sent, so the dialog handles the command after this message is
            // finished, as if its own button had been pressed.
            PostMessageW(window, WM_COMMAND, button == kButtonDone ? IDOK : IDCANCEL, 0);
        }
        // Returning here in every case keeps the default handling from closing the window; with
        // kButtonNone the click has no effect.
        return 0;
    }
    // The last message a window gets, so the hook is undone and the properties are taken off here.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        RemovePropW(window, kOldProcedureProperty);
        RemovePropW(window, kTitleButtonProperty);
        RemovePropW(window, kSizingProperty);
    }
    // The earlier procedure has to be run through CallWindowProcW, since the value Windows
    // returned for it may be a handle and not a plain address.
    return old != nullptr ? CallWindowProcW(old, window, message, wParam, lParam)
                          : DefWindowProcW(window, message, wParam, lParam);
}

void setTitleButton(HWND window, std::uintptr_t button) {
    // The stored procedure doubles as the mark that the window is already hooked. Hooking twice
    // would store titleButtonProcedure as its own predecessor, and it would then call itself
    // without end.
    if (GetPropW(window, kOldProcedureProperty) == nullptr) {
        const LONG_PTR old = GetWindowLongPtrW(window, GWLP_WNDPROC);
        // Stored before the procedure is swapped, so that the first message to reach the new one
        // finds where to pass it on.
        SetPropW(window, kOldProcedureProperty, reinterpret_cast<HANDLE>(old));
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&titleButtonProcedure));
        const LONG style = GetWindowLongW(window, GWL_STYLE);
        SetWindowLongW(window, GWL_STYLE, style | WS_CAPTION | WS_SYSMENU);
        // Changed frame styles take effect only once the frame is recalculated, which
        // SWP_FRAMECHANGED asks for; the other flags leave position, size and order alone.
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    SetPropW(window, kTitleButtonProperty, reinterpret_cast<HANDLE>(button));
    if (const HMENU menu = GetSystemMenu(window, FALSE); menu != nullptr) {
        // With kButtonNone the close box stays visible but greyed, and a later call with another
        // button enables it again.
        EnableMenuItem(menu, SC_CLOSE,
                       MF_BYCOMMAND | (button == kButtonNone ? MF_GRAYED : MF_ENABLED));
    }
}

// The window, or null with kErrorInvalidWindowHandle when there is none.
HWND existing(platform::Hwnd window) {
    const HWND h = native(window);
    if (IsWindow(h) == FALSE) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return h;
}

// The window of a handler whose activation record is the shell's own (12 bytes), or null with
// the reason.
HWND handlerWindow(platform::Hwnd window, const platform::ShActivateInfo* info) {
    if (info == nullptr || info->cbSize != kActivateInfoSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return existing(window);
}

bool isDescendant(HWND ancestor, HWND window) {
    // The window itself is tested separately because IsChild is false when both handles are the
    // same.
    return window != nullptr && (window == ancestor || IsChild(ancestor, window) != FALSE);
}

}  // namespace

bool ShellService::shInitExtraControls() {
    return true;
}

bool ShellService::shCreateMenuBar(platform::ShMenuBarInfo* info) {
    if (info == nullptr || info->cbSize != kMenuBarInfoSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (existing(info->hwndParent) == nullptr) {
        return false;
    }
    // Only an empty bar can be made; a request for one with a menu or buttons fails with
    // ERROR_NOT_SUPPORTED.
    if ((info->dwFlags & platform::kShcmbfEmptyBar) == 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    if (!registerMenuBarClass()) {
        return false;
    }
    const int height = menuBarHeight();
    const int width = GetSystemMetrics(SM_CXSCREEN);
    // As the bar is a popup, the parent given here becomes its owner: the bar stays above that
    // window and is destroyed with it. Its position is in screen coordinates, so with 1080 lines
    // at 96 dots per inch it starts at 1080 - 26 = 1054.
    const HWND bar = CreateWindowExW(
        0, kMenuBarClass, L"", WS_POPUP, 0, GetSystemMetrics(SM_CYSCREEN) - height, width, height,
        native(info->hwndParent), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (bar == nullptr) {
        return false;
    }
    // The bar is created without WS_VISIBLE, so a hidden one needs no further step. SW_SHOWNA
    // shows it without taking activation from the dialog.
    if ((info->dwFlags & platform::kShcmbfHidden) == 0) {
        ShowWindow(bar, SW_SHOWNA);
    }
    info->hwndMB = hwnd(bar);
    return true;
}

void ShellService::sizeDialog(HWND dialog, std::uint32_t flags) {
    if ((flags & kSizingFlags) == 0) {
        return;
    }
    RECT area{};
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0) == FALSE) {
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    // Leaves room for a menu bar: a work area ending at 1040 is cut to 1014 at 96 dots per inch.
    if ((flags & platform::kShidifFullScreenNoMenuBar) == 0) {
        area.bottom -= menuBarHeight();
    }
    SetWindowPos(dialog, nullptr, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool ShellService::shInitDialog(platform::ShInitDlgInfo* info) {
    // The flags count only if the mask says they were filled in, so a record without that bit is
    // refused.
    if (info == nullptr || (info->dwMask & platform::kShidimFlags) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const HWND dialog = existing(info->hDlg);
    if (dialog == nullptr) {
        return false;
    }
    // Done wins when both buttons are asked for; with neither, the title bar is left as it is.
    if ((info->dwFlags & platform::kShidifDoneButton) != 0) {
        setTitleButton(dialog, kButtonDone);
    } else if ((info->dwFlags & platform::kShidifCancelButton) != 0) {
        setTitleButton(dialog, kButtonCancel);
    }
    // Kept one above the flags, since a property of 0 reads as none.
    SetPropW(dialog, kSizingProperty,
             reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(info->dwFlags) + 1));
    sizeDialog(dialog, info->dwFlags);
    return true;
}

bool ShellService::shDoneButton(platform::Hwnd window, std::uint32_t state) {
    const HWND h = existing(window);
    if (h == nullptr) {
        return false;
    }
    switch (state) {
        case platform::kShdbShow:
            setTitleButton(h, kButtonDone);
            return true;
        case platform::kShdbHide:
            setTitleButton(h, kButtonNone);
            return true;
        case platform::kShdbShowCancel:
            setTitleButton(h, kButtonCancel);
            return true;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
    }
}

bool ShellService::shHandleWmActivate(platform::Hwnd window, platform::WParam wParam,
                                      platform::LParam, platform::ShActivateInfo* info,
                                      std::uint32_t) {
    const HWND h = handlerWindow(window, info);
    if (h == nullptr) {
        return false;
    }
    if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        // Focus outside the window is stored as null, so the next activation does not pull it to a
        // foreign window.
        info->hwndLastFocus = isDescendant(h, focus) ? hwnd(focus) : platform::kNullHwnd;
        info->flags &= ~platform::kSaiActive;
        return true;
    }
    info->flags |= platform::kSaiActive;
    const HWND last = native(info->hwndLastFocus);
    // The remembered control may have been destroyed or disabled since, so it is checked again
    // before it gets the focus.
    if (last != nullptr && isDescendant(h, last) && IsWindowEnabled(last) != FALSE) {
        SetFocus(last);
    }
    return true;
}

bool ShellService::shHandleWmSettingChange(platform::Hwnd window, platform::WParam wParam,
                                           platform::LParam, platform::ShActivateInfo* info) {
    const HWND h = handlerWindow(window, info);
    if (h == nullptr) {
        return false;
    }
    if (wParam == platform::kSettingChangeReset || wParam == platform::kSpiSetWorkArea) {
        const auto kept = reinterpret_cast<std::uintptr_t>(GetPropW(h, kSizingProperty));
        if (kept != 0) {
            // Takes off the 1 that shInitDialog added: flags of 0 were stored as 1, come back as 0
            // here, and sizeDialog then does nothing. A window without the property is skipped.
            sizeDialog(h, static_cast<std::uint32_t>(kept - 1));
        }
    }
    return true;
}

bool ShellService::shFullScreen(platform::Hwnd window, std::uint32_t state) {
    const HWND h = existing(window);
    if (h == nullptr) {
        return false;
    }
    if ((state & platform::kShfsHideTaskBar) != 0) {
        // A desktop window covers the screen without a frame of its own, as the handheld's
        // full-screen windows have none.
        const LONG style = GetWindowLongW(h, GWL_STYLE);
        // The styles are cleared before SetWindowPos, whose SWP_FRAMECHANGED then applies them
        // together with the new size. Hiding is tested first, so it wins if both task bar flags
        // are set.
        SetWindowLongW(h, GWL_STYLE, style & ~static_cast<LONG>(kFrameStyles));
        return SetWindowPos(h, HWND_TOPMOST, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                            GetSystemMetrics(SM_CYSCREEN),
                            SWP_NOACTIVATE | SWP_FRAMECHANGED) != FALSE;
    }
    if ((state & platform::kShfsShowTaskBar) != 0) {
        // Only the topmost place is given up; the zeros are ignored because of SWP_NOMOVE and
        // SWP_NOSIZE.
        return SetWindowPos(h, HWND_NOTOPMOST, 0, 0, 0, 0,
                            SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) != FALSE;
    }
    // A state with neither task bar flag changes nothing and still counts as success.
    return true;
}

}  // namespace win32
