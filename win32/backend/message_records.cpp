/*
 * Copies queued messages field by field between the two record shapes, and widens handles carried
 * in message arguments. Which argument holds a handle is decided from the message number alone, by
 * one test for each argument. Queued messages do not go through those tests: their arguments are
 * copied as they stand and just the window is converted.
 */
#include "win32/backend/message_records.h"

#include <commctrl.h>

#include <cstddef>

#include "platform/controls.h"
#include "win32/backend/handles.h"

namespace win32 {

// Tab items go to the tab control as the program laid them out.
static_assert(sizeof(platform::TcItem) == sizeof(TCITEMW));
static_assert(offsetof(platform::TcItem, pszText) == offsetof(TCITEMW, pszText));
static_assert(offsetof(platform::TcItem, cchTextMax) == offsetof(TCITEMW, cchTextMax));
static_assert(offsetof(platform::TcItem, lParam) == offsetof(TCITEMW, lParam));
// The size and the delta's offset are checked at compile time, since a program reads and changes
// the delta inside the desktop's own record.
static_assert(sizeof(platform::NmUpDown) == sizeof(NMUPDOWN));
static_assert(offsetof(platform::NmUpDown, iDelta) == offsetof(NMUPDOWN, iDelta));

namespace {

// The messages whose first argument is a handle.
bool wParamIsHandle(UINT message) {
    switch (message) {
        case WM_SETFONT:
        case WM_ERASEBKGND:
        case WM_ICONERASEBKGND:
        case WM_INITDIALOG:
        case WM_SETCURSOR:
        case STM_SETICON:
        case UDM_SETBUDDY:
            return true;
        default:
            // The control-colour messages have consecutive numbers and appear in both tests: the
            // first argument is a device context, the second the control's window.
            return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    }
}

// The messages whose second argument is a handle.
bool lParamIsHandle(UINT message) {
    switch (message) {
        case WM_COMMAND:
        case WM_ACTIVATE:
        // The first argument of WM_SETICON is the icon's size, so the message belongs in this list
        // and not in the one above.
        case WM_SETICON:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case STM_SETIMAGE:
        case BM_SETIMAGE:
            return true;
        default:
            return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    }
}

}  // namespace

MSG nativeMessage(const platform::Msg& msg) {
    MSG out{};
    out.hwnd = native(msg.hwnd);
    out.message = msg.message;
    out.wParam = msg.wParam;
    out.lParam = msg.lParam;
    out.time = msg.time;
    out.pt = {msg.pt.x, msg.pt.y};
    return out;
}

platform::Msg platformMessage(const MSG& msg) {
    platform::Msg out;
    out.hwnd = hwnd(msg.hwnd);
    out.message = msg.message;
    out.wParam = msg.wParam;
    out.lParam = msg.lParam;
    out.time = msg.time;
    out.pt = {msg.pt.x, msg.pt.y};
    return out;
}

WPARAM desktopWParam(UINT message, WPARAM wParam) {
    return wParamIsHandle(message) ? handleArgument(wParam) : wParam;
}

// LPARAM is signed, so the value goes through an unsigned type on its way in and is cast back
// afterwards.
LPARAM desktopLParam(UINT message, LPARAM lParam) {
    return lParamIsHandle(message)
               ? static_cast<LPARAM>(handleArgument(static_cast<std::uintptr_t>(lParam)))
               : lParam;
}

}  // namespace win32
