/*
 * Carries a program's window, message, dialog, display and font calls over to the Win32 desktop. A
 * typical call turns platform handles, text and records into native ones, makes the Win32 call and
 * converts the answer back. Module numbers are resolved by instance() through the module table,
 * the only state the service object holds. Classes registered here run through classProcedure and
 * dialogs through dialogProcedure, while the program's own procedure and context wait in a record
 * that has to live as long as the class or dialog does. A message loop calls getMessage,
 * translateMessage and dispatchMessage in that order.
 */
#include "win32/backend/windows_service.h"

#include <commctrl.h>

#include <cstddef>
#include <new>

#include "win32/backend/class_table.h"
#include "win32/backend/dialog_template_writer.h"
#include "win32/backend/handles.h"
#include "win32/backend/message_records.h"
#include "win32/backend/procedure_records.h"
#include "win32/backend/wide_text.h"

namespace win32 {

// Fonts go to the desktop as the program describes them.
static_assert(sizeof(platform::LogFont) == sizeof(LOGFONTW));
// createFontIndirect and getFontInfo cast between the two records in place instead of copying
// fields, so size and offsets must agree. A field added or moved in platform::LogFont has to stop
// the build here rather than shift weights, character sets or face names at run time.
static_assert(offsetof(platform::LogFont, lfWeight) == offsetof(LOGFONTW, lfWeight));
static_assert(offsetof(platform::LogFont, lfCharSet) == offsetof(LOGFONTW, lfCharSet));
static_assert(offsetof(platform::LogFont, lfFaceName) == offsetof(LOGFONTW, lfFaceName));

namespace {

// The dialog slots of a platform dialog index (0 and 8 on the handheld, pointer-wide here).
constexpr int kHandheldMsgResult = platform::kDwlMsgResult;
constexpr int kHandheldUser = platform::kDwlUser;

RECT nativeRect(const platform::Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

platform::Rect platformRect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The handheld's display orientations and the desktop's, in the same order.
struct Orientation {
    std::uint32_t handheld;
    DWORD desktop;
};
// changeDisplaySettingsEx searches this table both ways, by desktop code to report the current
// turn and by handheld code to find the wanted one. Each code may appear once per column, since
// both searches keep the last match.
constexpr Orientation kOrientations[] = {
    {platform::kDmdo0, DMDO_DEFAULT},
    {platform::kDmdo90, DMDO_90},
    {platform::kDmdo180, DMDO_180},
    {platform::kDmdo270, DMDO_270},
};

// A rectangle of the window (its frame's or its client area's) in the platform's record.
bool readRect(BOOL(WINAPI* read)(HWND, LPRECT), platform::Hwnd window, platform::Rect* rect) {
    RECT r{};
    // The caller's rectangle is written only after the read succeeds, so a bad window handle
    // leaves it as it was.
    if (rect == nullptr || read(native(window), &r) == FALSE) {
        return false;
    }
    *rect = platformRect(r);
    return true;
}

// A point taken between the window's client coordinates and the screen's.
bool mapPoint(BOOL(WINAPI* map)(HWND, LPPOINT), platform::Hwnd window, platform::Point* point) {
    if (point == nullptr) {
        return false;
    }
    // The desktop call maps in place, so it works on a copy and a failed call leaves the caller's
    // point unchanged.
    POINT p{point->x, point->y};
    if (map(native(window), &p) == FALSE) {
        return false;
    }
    *point = {p.x, p.y};
    return true;
}

// A modal dialog's record lives on this stack for the whole modal loop that `run` is.
template <class Run>
std::intptr_t modalDialog(DialogRecord record, Run run) {
    // The binding has to exist before run() is called, because the dialog procedure can receive
    // messages while the dialog is still being created. The record is a by-value parameter and so
    // outlasts both the binding and the loop.
    const DialogBinding binding(&record);
    return run();
}

// A modeless dialog's record lives with its window: a dialog that started owns it from then on
// and frees it when it goes; one that never started leaves it here.
template <class Create>
platform::Hwnd modelessDialog(const DialogRecord& wanted, Create create) {
    // Unlike the modal case, create() returns while the dialog is still open, so the record cannot
    // sit on this stack and is copied to the heap.
    auto* record = new (std::nothrow) DialogRecord(wanted);
    if (record == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return {};
    }
    const DialogBinding binding(record);
    const HWND dialog = create();
    // The test is taken() and not the returned handle. A dialog that started but was destroyed
    // during its creation gives a null handle although it has already freed the record, and
    // deleting on null would then free it twice.
    if (!binding.taken()) {
        delete record;
    }
    return hwnd(dialog);
}

// EnumWindows walks the top-level windows of the whole desktop, so the process id is compared to
// keep the notice away from other programs.
BOOL CALLBACK announceToOwnWindow(HWND window, LPARAM) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) {
        // The message is sent, not posted: each window has handled the notice before the walk goes
        // on, and changeDisplaySettingsEx returns only after that.
        SendMessageW(window, WM_SETTINGCHANGE, platform::kSettingChangeReset, 0);
    }
    // TRUE keeps the enumeration going; FALSE would end it at this window.
    return TRUE;
}

}  // namespace

// Callers stop when this gives null. A null instance passed on would not fail by itself in Win32,
// where it can stand for the running executable or for the system's own resources.
HINSTANCE WindowsService::instance(platform::Module module) {
    const HMODULE found = modules_.native(module);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return found;
}

// --- Classes ---

std::uint16_t WindowsService::registerClass(const platform::WindowClass& windowClass) {
    // Negative extra sizes are refused before the sum below, where a negative classExtra would eat
    // into the bytes reserved for the backend's record.
    if (windowClass.procedure == nullptr || windowClass.className == nullptr ||
        windowClass.classExtra < 0 || windowClass.windowExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const HINSTANCE owner = instance(windowClass.instance);
    if (owner == nullptr) {
        return 0;
    }
    // The record is allocated before the class is registered, so running out of memory leaves no
    // class behind that lacks its procedure.
    auto* record =
        new (std::nothrow) ClassRecord{windowClass.procedure, windowClass.context, &modules_};
    if (record == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    WNDCLASSW desktop{};
    desktop.style = windowClass.style;
    // Every class registered here shares this one window procedure; the program's own procedure
    // and context are in the record.
    desktop.lpfnWndProc = &classProcedure;
    // The backend's bytes come on top of what the program asked for: a classExtra of 8 registers
    // kClassRecordBytes + 8.
    desktop.cbClsExtra = kClassRecordBytes + windowClass.classExtra;
    desktop.cbWndExtra = windowClass.windowExtra;
    desktop.hInstance = owner;
    desktop.hIcon = native(windowClass.icon);
    // The handheld has no pointer; a desktop window shows the arrow unless the class names one.
    desktop.hCursor = windowClass.cursor != 0 ? toNative<HCURSOR>(windowClass.cursor)
                                              : LoadCursorW(nullptr, IDC_ARROW);
    desktop.hbrBackground = native(windowClass.background);
    desktop.lpszMenuName = wide(windowClass.menuName);
    desktop.lpszClassName = wide(windowClass.className);
    // Registration fails, for example, when the module already has a class of this name. No table
    // entry exists yet at that point, so the record is simply deleted.
    const ATOM atom = RegisterClassW(&desktop);
    if (atom == 0) {
        delete record;
        return 0;
    }
    // From here the table holds the record under the class atom, until unregisterClass takes it
    // out again.
    class_table::add(atom, record);
    return atom;
}

bool WindowsService::unregisterClass(const char16_t* className, platform::Module module) {
    const HINSTANCE owner = instance(module);
    if (owner == nullptr) {
        return false;
    }
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    // GetClassInfoExW returns the class atom as its result. It has to be asked before the class is
    // unregistered, since afterwards the name no longer leads to the atom that keys the record.
    const ATOM atom = static_cast<ATOM>(GetClassInfoExW(owner, wide(className), &info));
    // The desktop refuses to unregister a class that still has windows. Returning here keeps the
    // record alive for those windows, whose messages still need it.
    if (atom == 0 || UnregisterClassW(wide(className), owner) == FALSE) {
        return false;
    }
    delete class_table::take(atom);
    return true;
}

// --- Windows ---

platform::Hwnd WindowsService::createWindowEx(std::uint32_t exStyle, const char16_t* className,
                                              const char16_t* title, std::uint32_t style,
                                              std::int32_t x, std::int32_t y, std::int32_t width,
                                              std::int32_t height, platform::Hwnd parent,
                                              std::uint32_t menuOrId, platform::Module module,
                                              void* createParam) {
    const HINSTANCE owner = instance(module);
    if (owner == nullptr) {
        return {};
    }
    // The 32-bit menuOrId is zero-extended to the width of a handle. The desktop reads it as a
    // child identifier for a child window and as a menu handle otherwise.
    return hwnd(CreateWindowExW(
        exStyle, wide(className), wide(title), style, x, y, width, height, native(parent),
        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(menuOrId)), owner, createParam));
}

bool WindowsService::destroyWindow(platform::Hwnd window) {
    return DestroyWindow(native(window)) != FALSE;
}

platform::Hwnd WindowsService::findWindow(const char16_t* className, const char16_t* title) {
    return hwnd(FindWindowW(wide(className), wide(title)));
}

bool WindowsService::isWindow(platform::Hwnd window) {
    return IsWindow(native(window)) != FALSE;
}

bool WindowsService::showWindow(platform::Hwnd window, int command) {
    // The desktop's result is whether the window was visible before the call, not whether the call
    // succeeded.
    return ShowWindow(native(window), command) != FALSE;
}

bool WindowsService::updateWindow(platform::Hwnd window) {
    return UpdateWindow(native(window)) != FALSE;
}

bool WindowsService::invalidateRect(platform::Hwnd window, const platform::Rect* rect, bool erase) {
    // A null rectangle means the whole client area, which differs from an empty one. The local
    // copy is therefore passed on only if the caller gave a rectangle; validateRect keeps the same
    // distinction.
    const RECT r = rect != nullptr ? nativeRect(*rect) : RECT{};
    return InvalidateRect(native(window), rect != nullptr ? &r : nullptr, erase) != FALSE;
}

bool WindowsService::validateRect(platform::Hwnd window, const platform::Rect* rect) {
    const RECT r = rect != nullptr ? nativeRect(*rect) : RECT{};
    return ValidateRect(native(window), rect != nullptr ? &r : nullptr) != FALSE;
}

platform::Hdc WindowsService::beginPaint(platform::Hwnd window, platform::PaintStruct* paint) {
    if (paint == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    PAINTSTRUCT desktop{};
    const HDC dc = BeginPaint(native(window), &desktop);
    // The platform record carries only these three fields of the native one. They are filled in
    // even when BeginPaint fails, in which case the device context is null and the rectangle is
    // empty.
    paint->hdc = hdc(dc);
    paint->fErase = desktop.fErase != FALSE;
    paint->rcPaint = platformRect(desktop.rcPaint);
    return hdc(dc);
}

bool WindowsService::endPaint(platform::Hwnd window, const platform::PaintStruct* paint) {
    if (paint == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // The native record is rebuilt from the platform's, so the caller must hand back the record
    // beginPaint filled, with its hdc unchanged: that is the device context EndPaint releases.
    PAINTSTRUCT desktop{};
    desktop.hdc = native(paint->hdc);
    desktop.fErase = paint->fErase;
    desktop.rcPaint = nativeRect(paint->rcPaint);
    return EndPaint(native(window), &desktop) != FALSE;
}

bool WindowsService::moveWindow(platform::Hwnd window, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t height, bool repaint) {
    return MoveWindow(native(window), x, y, width, height, repaint) != FALSE;
}

bool WindowsService::setWindowPos(platform::Hwnd window, platform::Hwnd insertAfter, std::int32_t x,
                                  std::int32_t y, std::int32_t cx, std::int32_t cy,
                                  std::uint32_t flags) {
    return SetWindowPos(native(window), native(insertAfter), x, y, cx, cy, flags) != FALSE;
}

bool WindowsService::bringWindowToTop(platform::Hwnd window) {
    return BringWindowToTop(native(window)) != FALSE;
}

bool WindowsService::getWindowRect(platform::Hwnd window, platform::Rect* rect) {
    return readRect(&GetWindowRect, window, rect);
}

bool WindowsService::getClientRect(platform::Hwnd window, platform::Rect* rect) {
    return readRect(&GetClientRect, window, rect);
}

bool WindowsService::clientToScreen(platform::Hwnd window, platform::Point* point) {
    return mapPoint(&ClientToScreen, window, point);
}

bool WindowsService::screenToClient(platform::Hwnd window, platform::Point* point) {
    return mapPoint(&ScreenToClient, window, point);
}

platform::LParam WindowsService::getWindowLong(platform::Hwnd window, int index) {
    const HWND h = native(window);
    switch (index) {
        case platform::kGwlWndProc:
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        case platform::kGwlHInstance:
            // The window is checked first so that a dead handle is reported as such, instead of
            // its null instance being looked up in the module table.
            if (IsWindow(h) == FALSE) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return 0;
            }
            return modules_
                .numberOf(reinterpret_cast<HMODULE>(GetWindowLongPtrW(h, GWLP_HINSTANCE)))
                .value;
        case platform::kGwlHwndParent:
            return hwnd(reinterpret_cast<HWND>(GetWindowLongPtrW(h, GWLP_HWNDPARENT))).value;
        case platform::kGwlId:
            return GetWindowLongPtrW(h, GWLP_ID);
        case platform::kGwlUserData:
            return GetWindowLongPtrW(h, GWLP_USERDATA);
        case platform::kGwlStyle:
        case platform::kGwlExStyle:
            // The cast through an unsigned type stops sign extension. A style with its top bit
            // set, such as 0x80000000, comes back as that positive number where LParam is wider
            // than 32 bits, and not as a negative one.
            return static_cast<std::uint32_t>(GetWindowLongW(h, index));
        default:
            break;
    }
    // Indices 0 and 8 are dialog slots only for the backend's own dialogs; for any other window
    // they are plain offsets into the extra bytes. Named slots are needed because DWLP_USER lies
    // at 16, not 8, in a 64-bit process.
    if (index >= 0 && isBackendDialog(h)) {
        if (index == kHandheldMsgResult) {
            return GetWindowLongPtrW(h, DWLP_MSGRESULT);
        }
        if (index == kHandheldUser) {
            return GetWindowLongPtrW(h, DWLP_USER);
        }
    }
    // Extra bytes are read as one 32-bit value, the counterpart of the 32-bit write at the end of
    // setWindowLong.
    return GetWindowLongW(h, index);
}

platform::LParam WindowsService::setWindowLong(platform::Hwnd window, int index,
                                               platform::LParam value) {
    const HWND h = native(window);
    switch (index) {
        case platform::kGwlWndProc:
        case platform::kGwlHInstance:
        case platform::kGwlHwndParent:
            // The instance and the parent can be read through getWindowLong but not changed here.
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        case platform::kGwlId:
            return SetWindowLongPtrW(h, GWLP_ID, value);
        case platform::kGwlUserData:
            return SetWindowLongPtrW(h, GWLP_USERDATA, value);
        case platform::kGwlStyle:
        case platform::kGwlExStyle: {
            // SetWindowLongW returns the previous style, which serves both as this method's result
            // and for spotting a change of the topmost bit.
            const auto before =
                static_cast<std::uint32_t>(SetWindowLongW(h, index, static_cast<LONG>(value)));
            // The frame follows the new style at once, and so does the topmost state.
            HWND order = nullptr;
            // The desktop caches frame data, so SWP_FRAMECHANGED is needed to make it recompute
            // the frame. The zero position and size in the call are ignored because of SWP_NOMOVE
            // and SWP_NOSIZE.
            UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED;
            const auto after = static_cast<std::uint32_t>(value);
            // The exclusive or leaves just the bits that changed. Topmost clear before and set
            // after moves the window to HWND_TOPMOST, the reverse to HWND_NOTOPMOST; if the bit is
            // equal in both, the window keeps its place in the order.
            if (index == platform::kGwlExStyle &&
                ((before ^ after) & platform::kWsExTopmost) != 0) {
                order = (after & platform::kWsExTopmost) != 0 ? HWND_TOPMOST : HWND_NOTOPMOST;
            } else {
                flags |= SWP_NOZORDER;
            }
            SetWindowPos(h, order, 0, 0, 0, 0, flags);
            return before;
        }
        default:
            break;
    }
    if (index >= 0 && isBackendDialog(h)) {
        if (index == kHandheldMsgResult) {
            return SetWindowLongPtrW(h, DWLP_MSGRESULT, value);
        }
        if (index == kHandheldUser) {
            return SetWindowLongPtrW(h, DWLP_USER, value);
        }
    }
    // Only the low 32 bits of the value are stored in extra bytes. A pointer-wide value belongs in
    // kGwlUserData or, for a dialog, in kDwlUser.
    return SetWindowLongW(h, index, static_cast<LONG>(value));
}

bool WindowsService::setWindowText(platform::Hwnd window, const char16_t* text) {
    return SetWindowTextW(native(window), wide(text)) != FALSE;
}

int WindowsService::getWindowText(platform::Hwnd window, char16_t* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) {
        return 0;
    }
    // The buffer is terminated first, so a call that copies nothing leaves an empty string for the
    // caller to read. getClassName and getDlgItemText do the same. The capacity counts characters
    // and includes the terminator.
    buffer[0] = u'\0';
    return GetWindowTextW(native(window), wide(buffer), capacity);
}

int WindowsService::getWindowTextLength(platform::Hwnd window) {
    return GetWindowTextLengthW(native(window));
}

int WindowsService::getClassName(platform::Hwnd window, char16_t* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) {
        return 0;
    }
    buffer[0] = u'\0';
    return GetClassNameW(native(window), wide(buffer), capacity);
}

platform::Hwnd WindowsService::getParent(platform::Hwnd window) {
    return hwnd(GetParent(native(window)));
}

platform::Hwnd WindowsService::getWindow(platform::Hwnd window, std::uint32_t command) {
    return hwnd(GetWindow(native(window), command));
}

bool WindowsService::enableWindow(platform::Hwnd window, bool enable) {
    // The result is whether the window was disabled before the call, not whether the call
    // succeeded.
    return EnableWindow(native(window), enable) != FALSE;
}

bool WindowsService::isWindowEnabled(platform::Hwnd window) {
    return IsWindowEnabled(native(window)) != FALSE;
}

bool WindowsService::isWindowVisible(platform::Hwnd window) {
    return IsWindowVisible(native(window)) != FALSE;
}

bool WindowsService::isIconic(platform::Hwnd window) {
    return IsIconic(native(window)) != FALSE;
}

bool WindowsService::setForegroundWindow(platform::Hwnd window) {
    // The lowest bit is a flag and not part of the handle, so it is cleared before the conversion:
    // 0x20135 means window 0x20134 with the flag set.
    HWND h = native(platform::Hwnd{window.value & ~1u});
    if ((window.value & 1u) != 0) {
        // If the window owns no popup that was active more recently, GetLastActivePopup returns
        // the window itself, so the flag then changes nothing.
        h = GetLastActivePopup(h);
    }
    return SetForegroundWindow(h) != FALSE;
}

platform::Hwnd WindowsService::getForegroundWindow() {
    return hwnd(GetForegroundWindow());
}

platform::Hwnd WindowsService::setActiveWindow(platform::Hwnd window) {
    return hwnd(SetActiveWindow(native(window)));
}

platform::Hwnd WindowsService::getActiveWindow() {
    return hwnd(GetActiveWindow());
}

platform::Hwnd WindowsService::setFocus(platform::Hwnd window) {
    return hwnd(SetFocus(native(window)));
}

platform::Hwnd WindowsService::getFocus() {
    return hwnd(GetFocus());
}

// --- Dialog items ---

platform::Hwnd WindowsService::getDlgItem(platform::Hwnd dialog, int id) {
    return hwnd(GetDlgItem(native(dialog), id));
}

int WindowsService::getDlgCtrlId(platform::Hwnd window) {
    return GetDlgCtrlID(native(window));
}

bool WindowsService::setDlgItemText(platform::Hwnd dialog, int id, const char16_t* text) {
    return SetDlgItemTextW(native(dialog), id, wide(text)) != FALSE;
}

int WindowsService::getDlgItemText(platform::Hwnd dialog, int id, char16_t* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) {
        return 0;
    }
    buffer[0] = u'\0';
    return static_cast<int>(GetDlgItemTextW(native(dialog), id, wide(buffer), capacity));
}

platform::LResult WindowsService::sendDlgItemMessage(platform::Hwnd dialog, int id,
                                                     std::uint32_t message, platform::WParam wParam,
                                                     platform::LParam lParam) {
    const HWND item = GetDlgItem(native(dialog), id);
    // A missing control gives 0, which the caller cannot tell from a control that answered 0.
    if (item == nullptr) {
        return 0;
    }
    return SendMessageW(item, message, desktopWParam(message, wParam),
                        desktopLParam(message, lParam));
}

bool WindowsService::checkDlgButton(platform::Hwnd dialog, int id, std::uint32_t check) {
    return CheckDlgButton(native(dialog), id, check) != FALSE;
}

std::uint32_t WindowsService::isDlgButtonChecked(platform::Hwnd dialog, int id) {
    return IsDlgButtonChecked(native(dialog), id);
}

bool WindowsService::checkRadioButton(platform::Hwnd dialog, int first, int last, int check) {
    return CheckRadioButton(native(dialog), first, last, check) != FALSE;
}

// --- Messages ---

platform::LResult WindowsService::sendMessage(platform::Hwnd window, std::uint32_t message,
                                              platform::WParam wParam, platform::LParam lParam) {
    // Both arguments are converted according to the message number, since the same parameter may
    // hold a handle in one message and a plain number in another. The result is passed back as the
    // window procedure gave it.
    return SendMessageW(native(window), message, desktopWParam(message, wParam),
                        desktopLParam(message, lParam));
}

bool WindowsService::postMessage(platform::Hwnd window, std::uint32_t message,
                                 platform::WParam wParam, platform::LParam lParam) {
    // The conversion happens before the message is queued. True means only that it was queued, not
    // that a window has handled it.
    return PostMessageW(native(window), message, desktopWParam(message, wParam),
                        desktopLParam(message, lParam)) != FALSE;
}

void WindowsService::postQuitMessage(int exitCode) {
    PostQuitMessage(exitCode);
}

// The result has three values: 1 for a message, 0 for WM_QUIT and -1 for an error. A loop that
// tests only for non-zero would keep running on errors.
int WindowsService::getMessage(platform::Msg* msg, platform::Hwnd window, std::uint32_t filterMin,
                               std::uint32_t filterMax) {
    if (msg == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    MSG desktop{};
    const BOOL result = GetMessageW(&desktop, native(window), filterMin, filterMax);
    // On an error the caller's record is left untouched. For WM_QUIT it is filled, so the exit
    // code given to postQuitMessage can be read from wParam.
    if (result == -1) {
        return -1;
    }
    *msg = platformMessage(desktop);
    return result != FALSE ? 1 : 0;
}

bool WindowsService::peekMessage(platform::Msg* msg, platform::Hwnd window, std::uint32_t filterMin,
                                 std::uint32_t filterMax, std::uint32_t remove) {
    MSG desktop{};
    // The null test has to come first: peeking with a removing flag and nowhere to put the message
    // would take it off the queue and lose it.
    if (msg == nullptr ||
        PeekMessageW(&desktop, native(window), filterMin, filterMax, remove) == FALSE) {
        return false;
    }
    *msg = platformMessage(desktop);
    return true;
}

bool WindowsService::translateMessage(const platform::Msg* msg) {
    if (msg == nullptr) {
        return false;
    }
    const MSG desktop = nativeMessage(*msg);
    // The desktop posts any resulting character message to the queue instead of changing this one,
    // so converting to a local copy loses nothing.
    return TranslateMessage(&desktop) != FALSE;
}

platform::LResult WindowsService::dispatchMessage(const platform::Msg* msg) {
    if (msg == nullptr) {
        return 0;
    }
    const MSG desktop = nativeMessage(*msg);
    return DispatchMessageW(&desktop);
}

bool WindowsService::isDialogMessage(platform::Hwnd dialog, platform::Msg* msg) {
    if (msg == nullptr) {
        return false;
    }
    MSG desktop = nativeMessage(*msg);
    // True means that the dialog manager has already processed the message, so the caller must not
    // translate or dispatch it again.
    return IsDialogMessageW(native(dialog), &desktop) != FALSE;
}

platform::LResult WindowsService::defWindowProc(platform::Hwnd window, std::uint32_t message,
                                                platform::WParam wParam, platform::LParam lParam) {
    return defaultProcedure(native(window), message, desktopWParam(message, wParam),
                            desktopLParam(message, lParam));
}

// --- Dialogs ---

std::intptr_t WindowsService::dialogBoxParam(platform::Module module,
                                             platform::NameOrId templateName, platform::Hwnd owner,
                                             platform::DialogProc procedure, void* context,
                                             platform::LParam initParam) {
    const HINSTANCE from = instance(module);
    // These early exits give -1, the value DialogBoxParamW itself uses for failure. A dialog that
    // ends with -1 as its own result looks the same to the caller.
    if (from == nullptr || procedure == nullptr) {
        return -1;
    }
    // The name is kept in a local because name.get() is used inside the callback and must stay
    // valid while the dialog is created.
    const ResourceName name(templateName);
    // The initial parameter travels in the record, which is why the desktop's own parameter is 0.
    // The false marks the record as modal, owned by modalDialog's stack and not by the dialog.
    return modalDialog({procedure, context, initParam, false}, [&] {
        return DialogBoxParamW(from, name.get(), native(owner), &dialogProcedure, 0);
    });
}

std::intptr_t WindowsService::dialogBoxIndirectParam(platform::Module module,
                                                     const platform::DialogTemplate& dialog,
                                                     platform::Hwnd owner,
                                                     platform::DialogProc procedure, void* context,
                                                     platform::LParam initParam) {
    const HINSTANCE from = instance(module);
    if (from == nullptr || procedure == nullptr) {
        return -1;
    }
    // The desktop gets a bare pointer into this vector, so it is declared here to outlive the
    // call.
    const std::vector<std::uint16_t> words = DialogTemplateWriter::write(dialog);
    return modalDialog({procedure, context, initParam, false}, [&] {
        return DialogBoxIndirectParamW(from, reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                       native(owner), &dialogProcedure, 0);
    });
}

platform::Hwnd WindowsService::createDialogParam(platform::Module module,
                                                 platform::NameOrId templateName,
                                                 platform::Hwnd parent,
                                                 platform::DialogProc procedure, void* context,
                                                 platform::LParam initParam) {
    const HINSTANCE from = instance(module);
    if (from == nullptr || procedure == nullptr) {
        return {};
    }
    const ResourceName name(templateName);
    // The true marks a modeless dialog, whose heap record passes to the dialog once it starts. The
    // braces build only a temporary that modelessDialog copies.
    return modelessDialog({procedure, context, initParam, true}, [&] {
        return CreateDialogParamW(from, name.get(), native(parent), &dialogProcedure, 0);
    });
}

platform::Hwnd WindowsService::createDialogIndirectParam(
    platform::Module module, const platform::DialogTemplate& dialog, platform::Hwnd parent,
    platform::DialogProc procedure, void* context, platform::LParam initParam) {
    const HINSTANCE from = instance(module);
    if (from == nullptr || procedure == nullptr) {
        return {};
    }
    const std::vector<std::uint16_t> words = DialogTemplateWriter::write(dialog);
    // The template words need to last only through creation; the desktop no longer uses them once
    // the call has returned, even though the dialog stays open.
    return modelessDialog({procedure, context, initParam, true}, [&] {
        return CreateDialogIndirectParamW(from, reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                          native(parent), &dialogProcedure, 0);
    });
}

bool WindowsService::endDialog(platform::Hwnd dialog, std::intptr_t result) {
    // The dialog does not close inside this call: the desktop marks it as ending and closes it
    // after the dialog procedure returns. The result then becomes the return value of the
    // dialogBox call that opened it.
    return EndDialog(native(dialog), result) != FALSE;
}

bool WindowsService::mapDialogRect(platform::Hwnd dialog, platform::Rect* rect) {
    if (rect == nullptr) {
        return false;
    }
    RECT r = nativeRect(*rect);
    // Converts dialog units to pixels using the dialog's font, in quarters of the horizontal base
    // unit and eighths of the vertical one. With base units of 8 by 16, x = 4 becomes 4 * 8 / 4 =
    // 8 and y = 8 becomes 8 * 16 / 8 = 16.
    if (MapDialogRect(native(dialog), &r) == FALSE) {
        return false;
    }
    *rect = platformRect(r);
    return true;
}

// --- Message boxes and beeps ---

int WindowsService::messageBox(platform::Hwnd owner, const char16_t* text, const char16_t* caption,
                               std::uint32_t type) {
    return MessageBoxW(native(owner), wide(text), wide(caption), type);
}

bool WindowsService::messageBeep(std::uint32_t type) {
    return MessageBeep(type) != FALSE;
}

// --- Screen ---

int WindowsService::getSystemMetrics(int index) {
    return GetSystemMetrics(index);
}

bool WindowsService::systemParametersInfo(std::uint32_t action, std::uint32_t param, void* value,
                                          std::uint32_t winIni) {
    // For the one action accepted, value must point to a platform::Rect; the cast below has no way
    // to check it. It is written only after the desktop call succeeds.
    if (action != platform::kSpiGetWorkArea || value == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    RECT area{};
    if (SystemParametersInfoW(SPI_GETWORKAREA, param, &area, winIni) == FALSE) {
        return false;
    }
    *static_cast<platform::Rect*>(value) = platformRect(area);
    return true;
}

std::int32_t WindowsService::changeDisplaySettingsEx(const char16_t* deviceName,
                                                     platform::DevMode* mode, platform::Hwnd,
                                                     std::uint32_t flags, void*) {
    DEVMODEW current{};
    // The desktop reads dmSize to learn how large the record is, so it must be set before the
    // call.
    current.dmSize = sizeof current;
    // The current mode is read before the request is examined, so an unknown device name fails
    // even when a reset or a mere test was asked for.
    if (EnumDisplaySettingsExW(wide(deviceName), ENUM_CURRENT_SETTINGS, &current, 0) == FALSE) {
        return platform::kDispChangeFailed;
    }
    std::uint32_t handheld = platform::kDmdo0;
    for (const Orientation& o : kOrientations) {
        if (o.desktop == current.dmDisplayOrientation) {
            handheld = o.handheld;
        }
    }
    if (mode == nullptr) {
        // No record: back to the settings kept in the registry.
        return ChangeDisplaySettingsExW(wide(deviceName), nullptr, nullptr, 0, nullptr);
    }
    // A test changes nothing on the display: it answers with the current turn and size and reports
    // success. The size is written whatever dmFields asks for.
    if ((flags & platform::kCdsTest) != 0) {
        if ((mode->dmFields & platform::kDmDisplayQueryOrientation) != 0) {
            // The desktop cannot say which turns its display takes: only the one it has.
            mode->dmDisplayOrientation = handheld;
        }
        if ((mode->dmFields & platform::kDmDisplayOrientation) != 0) {
            mode->dmDisplayOrientation = handheld;
        }
        mode->dmPelsWidth = current.dmPelsWidth;
        mode->dmPelsHeight = current.dmPelsHeight;
        return platform::kDispChangeSuccessful;
    }
    // Outside a test only a turn can be requested; a record without that field is refused, and any
    // other setting in it is ignored.
    if ((mode->dmFields & platform::kDmDisplayOrientation) == 0) {
        return platform::kDispChangeBadParam;
    }
    const Orientation* wanted = nullptr;
    for (const Orientation& o : kOrientations) {
        if (o.handheld == mode->dmDisplayOrientation) {
            wanted = &o;
        }
    }
    if (wanted == nullptr) {
        return platform::kDispChangeBadMode;
    }
    // The display is already turned this way, so success is returned without a mode switch and
    // without a notice to the windows.
    if (wanted->desktop == current.dmDisplayOrientation) {
        return platform::kDispChangeSuccessful;
    }
    // A quarter turn swaps the sides.
    const bool sideways = (wanted->desktop % 2) != (current.dmDisplayOrientation % 2);
    // Starting from the current mode keeps dmSize and the settings not being changed; dmFields
    // then names the ones that are.
    DEVMODEW next = current;
    next.dmFields = DM_DISPLAYORIENTATION | DM_PELSWIDTH | DM_PELSHEIGHT;
    next.dmDisplayOrientation = wanted->desktop;
    // The desktop codes run from 0 to 3 in quarter turns, so the sides swap when one code is odd
    // and the other even. From 0 to 1 a 1024 by 768 display becomes 768 by 1024; from 0 to 2 the
    // size stays.
    if (sideways) {
        next.dmPelsWidth = current.dmPelsHeight;
        next.dmPelsHeight = current.dmPelsWidth;
    }
    // With flags of 0 the change is not saved to the registry, which is why a later call with a
    // null mode can restore the earlier settings. The caller's flags are not passed on.
    const LONG result = ChangeDisplaySettingsExW(wide(deviceName), &next, nullptr, 0, nullptr);
    if (result == DISP_CHANGE_SUCCESSFUL) {
        announceScreenChange();
    }
    return result;
}

void WindowsService::announceScreenChange() {
    EnumWindows(&announceToOwnWindow, 0);
}

bool WindowsService::initCommonControlsEx(const platform::InitCommonControlsEx* init) {
    if (init == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const INITCOMMONCONTROLSEX desktop{init->dwSize, init->dwIcc};
    return InitCommonControlsEx(&desktop) != FALSE;
}

// --- Fonts and icons ---

platform::Hfont WindowsService::createFontIndirect(const platform::LogFont& font) {
    return hfont(CreateFontIndirectW(reinterpret_cast<const LOGFONTW*>(&font)));
}

bool WindowsService::getFontInfo(platform::Hfont font, platform::LogFont* info) {
    // GetObjectW returns the number of bytes it stored, so the comparison demands a complete
    // record of 92 bytes: 20 for five longs, 8 for single-byte fields and 64 for the face name. A
    // null or invalid handle gives 0 and so false.
    return info != nullptr && GetObjectW(native(font), sizeof(LOGFONTW),
                                         reinterpret_cast<LOGFONTW*>(info)) == sizeof(LOGFONTW);
}

bool WindowsService::deleteFont(platform::Hfont font) {
    return DeleteObject(native(font)) != FALSE;
}

platform::Hicon WindowsService::loadIcon(platform::Module module, platform::NameOrId id) {
    const HINSTANCE from = instance(module);
    if (from == nullptr) {
        return {};
    }
    const ResourceName name(id);
    // LoadIconW returns a shared icon that the system manages, so the caller must not destroy it.
    return hicon(LoadIconW(from, name.get()));
}

}  // namespace win32
