#pragma once
// The window service: window classes, windows, message queues and loops, dialogs from
// templates, message boxes and beeps, the screen and fonts.
//
// Semantics are the platform's. Every window belongs to the thread that created it, and its
// procedure runs only on that thread: a message sent from another thread waits until the
// window's thread takes it (in a message loop, a modal loop, or while that thread itself waits
// for a send), and returns the procedure's result. Posted messages queue up for the message
// loop. A window that owns others (owned pop-ups, dialogs) or contains others (children) takes
// them with it when it is destroyed.
//
// Procedures receive the `context` that was registered with them (the class's for windows, the
// dialog's for dialogs), so a program reaches its own objects without globals. Failing calls
// leave their reason as the thread's last error.
#include <cstdint>

#include "platform/gdi_handles.h"
#include "platform/handle.h"
#include "platform/messages.h"
#include "platform/resources.h"

namespace platform {

// A window. Real windows have values that are multiples of 4, so a caller may set the lowest
// bit in setForegroundWindow to ask for the most recently active window the window owns.
struct Hwnd {
    std::uint32_t value = 0;
    constexpr bool valid() const { return value != 0; }
    friend constexpr bool operator==(Hwnd, Hwnd) = default;
};

inline constexpr Hwnd kNullHwnd{0};
// Places in the Z order for setWindowPos.
inline constexpr Hwnd kHwndTop{0};
inline constexpr Hwnd kHwndBottom{1};
inline constexpr Hwnd kHwndTopmost{0xFFFFFFFFu};
inline constexpr Hwnd kHwndNoTopmost{0xFFFFFFFEu};

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

constexpr std::uint16_t loWord(std::uintptr_t v) {
    return static_cast<std::uint16_t>(v & 0xFFFF);
}
constexpr std::uint16_t hiWord(std::uintptr_t v) {
    return static_cast<std::uint16_t>((v >> 16) & 0xFFFF);
}
constexpr WParam makeWParam(std::uint16_t low, std::uint16_t high) {
    return static_cast<WParam>(low) | (static_cast<WParam>(high) << 16);
}
constexpr LParam makeLParam(std::uint16_t low, std::uint16_t high) {
    return static_cast<LParam>(static_cast<std::uint32_t>(low) |
                               (static_cast<std::uint32_t>(high) << 16));
}

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    constexpr std::int32_t width() const { return right - left; }
    constexpr std::int32_t height() const { return bottom - top; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A message as a loop takes it from the queue.
struct Msg {
    Hwnd hwnd;
    std::uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    std::uint32_t time = 0;  // tick count when it was queued
    Point pt;
};

// The header of every kWmNotify record.
struct NmHdr {
    Hwnd hwndFrom;
    std::uintptr_t idFrom = 0;
    std::int32_t code = 0;
};

// What beginPaint fills in: the context to draw with and the area to paint (the client area).
// fErase is true when the window's background is still to be erased (its procedure did not
// erase it in kWmEraseBkgnd).
struct PaintStruct {
    Hdc hdc;
    bool fErase = false;
    Rect rcPaint;
};

using WindowProc = LResult (*)(void* context, Hwnd window, std::uint32_t message, WParam wParam,
                               LParam lParam);
// A dialog procedure returns true (nonzero) for a message it handled, false to leave it to the
// default dialog processing. For a handled message the window's result is the value stored at
// kDwlMsgResult, except for kWmInitDialog, kWmQueryDragIcon and the control-colour messages,
// whose result is the procedure's own return value. For kWmInitDialog, true asks the system to
// give the focus to the first control that takes it; false means the procedure set the focus.
using DialogProc = std::intptr_t (*)(void* context, Hwnd dialog, std::uint32_t message,
                                     WParam wParam, LParam lParam);

// --- Window classes ---
inline constexpr std::uint32_t kCsVRedraw = 0x0001;
inline constexpr std::uint32_t kCsHRedraw = 0x0002;

struct WindowClass {
    std::uint32_t style = 0;
    WindowProc procedure = nullptr;
    void* context = nullptr;  // given to the procedure with every message
    std::int32_t classExtra = 0;
    std::int32_t windowExtra = 0;
    Module instance;
    Hicon icon;
    std::uint32_t cursor = 0;
    Hbrush background;
    const char16_t* menuName = nullptr;
    const char16_t* className = nullptr;
};

// What kWmCreate and kWmNcCreate point to.
struct CreateStruct {
    void* createParams = nullptr;
    Module instance;
    std::uint32_t menu = 0;
    Hwnd parent;
    std::int32_t cy = 0;
    std::int32_t cx = 0;
    std::int32_t y = 0;
    std::int32_t x = 0;
    std::uint32_t style = 0;
    const char16_t* name = nullptr;
    const char16_t* className = nullptr;
    std::uint32_t exStyle = 0;
};

// --- Window styles ---
inline constexpr std::uint32_t kWsOverlapped = 0x00000000;
inline constexpr std::uint32_t kWsPopup = 0x80000000;
inline constexpr std::uint32_t kWsChild = 0x40000000;
inline constexpr std::uint32_t kWsMinimize = 0x20000000;
inline constexpr std::uint32_t kWsVisible = 0x10000000;
inline constexpr std::uint32_t kWsDisabled = 0x08000000;
inline constexpr std::uint32_t kWsClipSiblings = 0x04000000;
inline constexpr std::uint32_t kWsClipChildren = 0x02000000;
inline constexpr std::uint32_t kWsMaximize = 0x01000000;
inline constexpr std::uint32_t kWsCaption = 0x00C00000;  // a border and a dialog frame
inline constexpr std::uint32_t kWsBorder = 0x00800000;
inline constexpr std::uint32_t kWsDlgFrame = 0x00400000;
inline constexpr std::uint32_t kWsVScroll = 0x00200000;
inline constexpr std::uint32_t kWsHScroll = 0x00100000;
inline constexpr std::uint32_t kWsSysMenu = 0x00080000;
inline constexpr std::uint32_t kWsThickFrame = 0x00040000;
inline constexpr std::uint32_t kWsGroup = 0x00020000;
inline constexpr std::uint32_t kWsTabStop = 0x00010000;

inline constexpr std::uint32_t kWsExDlgModalFrame = 0x00000001;
inline constexpr std::uint32_t kWsExTopmost = 0x00000008;
inline constexpr std::uint32_t kWsExWindowEdge = 0x00000100;
inline constexpr std::uint32_t kWsExClientEdge = 0x00000200;
inline constexpr std::uint32_t kWsExControlParent = 0x00010000;
inline constexpr std::uint32_t kWsExAppWindow = 0x00040000;

// Dialog template styles.
inline constexpr std::uint32_t kDsAbsAlign = 0x0001;
inline constexpr std::uint32_t kDsSetFont = 0x0040;
inline constexpr std::uint32_t kDsModalFrame = 0x0080;
inline constexpr std::uint32_t kDsSetForeground = 0x0200;
inline constexpr std::uint32_t kDsControl = 0x0400;
inline constexpr std::uint32_t kDsCenter = 0x0800;

// The default position or size of createWindowEx.
inline constexpr std::int32_t kCwUseDefault = static_cast<std::int32_t>(0x80000000u);

// --- Show commands ---
inline constexpr int kSwHide = 0;
inline constexpr int kSwShowNormal = 1;
inline constexpr int kSwShowMinimized = 2;
inline constexpr int kSwMaximize = 3;
inline constexpr int kSwShowNoActivate = 4;
inline constexpr int kSwShow = 5;
inline constexpr int kSwMinimize = 6;
inline constexpr int kSwShowMinNoActive = 7;
inline constexpr int kSwShowNa = 8;
inline constexpr int kSwRestore = 9;
inline constexpr int kSwShowDefault = 10;

// --- setWindowPos ---
inline constexpr std::uint32_t kSwpNoSize = 0x0001;
inline constexpr std::uint32_t kSwpNoMove = 0x0002;
inline constexpr std::uint32_t kSwpNoZOrder = 0x0004;
inline constexpr std::uint32_t kSwpNoRedraw = 0x0008;
inline constexpr std::uint32_t kSwpNoActivate = 0x0010;
inline constexpr std::uint32_t kSwpFrameChanged = 0x0020;
inline constexpr std::uint32_t kSwpShowWindow = 0x0040;
inline constexpr std::uint32_t kSwpHideWindow = 0x0080;
inline constexpr std::uint32_t kSwpNoOwnerZOrder = 0x0200;

// What kWmWindowPosChanging and kWmWindowPosChanged point to. The flags say what changed:
// kSwpShowWindow when the change showed the window, kSwpHideWindow when it hid it.
struct WindowPos {
    Hwnd hwnd;
    Hwnd hwndInsertAfter;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    std::uint32_t flags = 0;
};

// --- getWindowLong / setWindowLong ---
inline constexpr int kGwlWndProc = -4;
inline constexpr int kGwlHInstance = -6;
inline constexpr int kGwlHwndParent = -8;
inline constexpr int kGwlId = -12;
inline constexpr int kGwlStyle = -16;
inline constexpr int kGwlExStyle = -20;
inline constexpr int kGwlUserData = -21;
// Dialogs only: the result of a handled message, and a value of the program's own.
inline constexpr int kDwlMsgResult = 0;
inline constexpr int kDwlUser = 8;

// --- getWindow ---
inline constexpr std::uint32_t kGwHwndFirst = 0;
inline constexpr std::uint32_t kGwHwndLast = 1;
inline constexpr std::uint32_t kGwHwndNext = 2;
inline constexpr std::uint32_t kGwHwndPrev = 3;
inline constexpr std::uint32_t kGwOwner = 4;
inline constexpr std::uint32_t kGwChild = 5;

// --- peekMessage ---
inline constexpr std::uint32_t kPmNoRemove = 0x0000;
inline constexpr std::uint32_t kPmRemove = 0x0001;

// --- Dialog messages ---
inline constexpr std::uint32_t kDmGetDefId = kWmUser + 0;
inline constexpr std::uint32_t kDmSetDefId = kWmUser + 1;
// The high word of kDmGetDefId's result when there is a default button.
inline constexpr std::uint16_t kDcHasDefId = 0x534B;

// --- Message boxes ---
inline constexpr std::uint32_t kMbOk = 0x00000000;
inline constexpr std::uint32_t kMbOkCancel = 0x00000001;
inline constexpr std::uint32_t kMbYesNo = 0x00000004;
inline constexpr std::uint32_t kMbTypeMask = 0x0000000F;
inline constexpr std::uint32_t kMbIconHand = 0x00000010;
inline constexpr std::uint32_t kMbIconQuestion = 0x00000020;
inline constexpr std::uint32_t kMbIconExclamation = 0x00000030;
inline constexpr std::uint32_t kMbIconAsterisk = 0x00000040;
inline constexpr std::uint32_t kMbIconMask = 0x000000F0;
inline constexpr std::uint32_t kMbDefButton2 = 0x00000100;
inline constexpr std::uint32_t kMbApplModal = 0x00000000;
inline constexpr std::uint32_t kMbSetForeground = 0x00010000;
inline constexpr std::uint32_t kMbTopmost = 0x00040000;
// The simple beep of messageBeep.
inline constexpr std::uint32_t kMbSimpleBeep = 0xFFFFFFFFu;

// --- getSystemMetrics ---
inline constexpr int kSmCxScreen = 0;
inline constexpr int kSmCyScreen = 1;
inline constexpr int kSmCyCaption = 4;
inline constexpr int kSmCxBorder = 5;
inline constexpr int kSmCyBorder = 6;
inline constexpr int kSmCxDlgFrame = 7;
inline constexpr int kSmCyDlgFrame = 8;
inline constexpr int kSmCxIcon = 11;
inline constexpr int kSmCyIcon = 12;

// --- systemParametersInfo ---
inline constexpr std::uint32_t kSpiGetWorkArea = 0x0030;

// --- Display settings ---
inline constexpr std::uint32_t kDmDisplayOrientation = 0x00800000;
inline constexpr std::uint32_t kDmDisplayQueryOrientation = 0x01000000;
inline constexpr std::uint32_t kDmPelsWidth = 0x00080000;
inline constexpr std::uint32_t kDmPelsHeight = 0x00100000;
// Orientations, clockwise from the display's own (default) one.
inline constexpr std::uint32_t kDmdo0 = 0;
inline constexpr std::uint32_t kDmdo90 = 1;
inline constexpr std::uint32_t kDmdo180 = 2;
inline constexpr std::uint32_t kDmdo270 = 4;
// changeDisplaySettingsEx flags: kCdsTest reads the settings instead of changing them.
inline constexpr std::uint32_t kCdsTest = 0x00000002;
// changeDisplaySettingsEx results.
inline constexpr std::int32_t kDispChangeSuccessful = 0;
inline constexpr std::int32_t kDispChangeFailed = -1;
inline constexpr std::int32_t kDispChangeBadMode = -2;
inline constexpr std::int32_t kDispChangeBadParam = -5;

// The display settings record, with the fields the kit uses.
struct DevMode {
    std::uint16_t dmSize = sizeof(DevMode);
    std::uint32_t dmFields = 0;
    std::uint32_t dmPelsWidth = 0;
    std::uint32_t dmPelsHeight = 0;
    std::uint32_t dmDisplayOrientation = 0;
};

// --- Fonts ---
inline constexpr std::int32_t kFwLight = 300;
inline constexpr std::int32_t kFwNormal = 400;
inline constexpr std::int32_t kFwBold = 700;
inline constexpr std::uint8_t kDefaultCharset = 1;
inline constexpr std::uint8_t kVariablePitch = 2;
inline constexpr std::uint8_t kFfSwiss = 0x20;
inline constexpr std::size_t kLfFaceSize = 32;

// A font as a program describes it. A negative height is the character height in pixels, a
// positive one the cell height.
struct LogFont {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char16_t lfFaceName[kLfFaceSize] = {};
};

// --- Window errors, with their platform numbers ---
inline constexpr std::uint32_t kErrorInvalidWindowHandle = 1400;
inline constexpr std::uint32_t kErrorTlwWithWsChild = 1406;
inline constexpr std::uint32_t kErrorCannotFindWndClass = 1407;
inline constexpr std::uint32_t kErrorWindowOfOtherThread = 1408;
inline constexpr std::uint32_t kErrorClassAlreadyExists = 1410;
inline constexpr std::uint32_t kErrorClassDoesNotExist = 1411;
inline constexpr std::uint32_t kErrorClassHasWindows = 1412;

// --- Common control initialisation ---
inline constexpr std::uint32_t kIccUpDownClass = 0x00000010;
inline constexpr std::uint32_t kIccProgressClass = 0x00000020;
inline constexpr std::uint32_t kIccTabClasses = 0x00000008;
inline constexpr std::uint32_t kIccWin95Classes = 0x000000FF;

struct InitCommonControlsEx {
    std::uint32_t dwSize = 8;
    std::uint32_t dwIcc = 0;
};

class Windows {
public:
    virtual ~Windows() = default;

    // --- Classes ---
    // The class atom, 0 on failure (a class of that name already registered by this program,
    // no procedure or no name).
    virtual std::uint16_t registerClass(const WindowClass& windowClass) = 0;
    virtual bool unregisterClass(const char16_t* className, Module instance) = 0;

    // --- Windows ---
    // The new window, or null. kWmNcCreate and kWmCreate are sent before it returns; a
    // procedure that answers kWmCreate with -1 makes the creation fail. A window created with
    // kWsVisible is shown (and, when top-level, activated) before the call returns.
    virtual Hwnd createWindowEx(std::uint32_t exStyle, const char16_t* className,
                                const char16_t* title, std::uint32_t style, std::int32_t x,
                                std::int32_t y, std::int32_t width, std::int32_t height,
                                Hwnd parent, std::uint32_t menuOrId, Module instance,
                                void* createParam) = 0;
    // Only the window's own thread may destroy it.
    virtual bool destroyWindow(Hwnd window) = 0;
    // A top-level window, hidden ones included; a null name or title matches any.
    virtual Hwnd findWindow(const char16_t* className, const char16_t* title) = 0;
    virtual bool isWindow(Hwnd window) = 0;
    // Whether the window was visible before.
    virtual bool showWindow(Hwnd window, int command) = 0;
    virtual bool updateWindow(Hwnd window) = 0;
    virtual bool invalidateRect(Hwnd window, const Rect* rect, bool erase) = 0;
    virtual bool validateRect(Hwnd window, const Rect* rect) = 0;
    // Validates the window, erases its background (kWmEraseBkgnd) and returns a context for its
    // client area; endPaint releases it. Null when the window is missing.
    virtual Hdc beginPaint(Hwnd window, PaintStruct* paint) = 0;
    virtual bool endPaint(Hwnd window, const PaintStruct* paint) = 0;
    // Positions are in the parent's client coordinates for children, screen coordinates for
    // top-level windows.
    virtual bool moveWindow(Hwnd window, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, bool repaint) = 0;
    virtual bool setWindowPos(Hwnd window, Hwnd insertAfter, std::int32_t x, std::int32_t y,
                              std::int32_t cx, std::int32_t cy, std::uint32_t flags) = 0;
    virtual bool bringWindowToTop(Hwnd window) = 0;
    // In screen coordinates.
    virtual bool getWindowRect(Hwnd window, Rect* rect) = 0;
    // In the window's own client coordinates: left and top are 0.
    virtual bool getClientRect(Hwnd window, Rect* rect) = 0;
    virtual bool clientToScreen(Hwnd window, Point* point) = 0;
    virtual bool screenToClient(Hwnd window, Point* point) = 0;
    virtual LParam getWindowLong(Hwnd window, int index) = 0;
    // Returns the former value; kGwlStyle and kGwlExStyle take effect at once.
    virtual LParam setWindowLong(Hwnd window, int index, LParam value) = 0;
    virtual bool setWindowText(Hwnd window, const char16_t* text) = 0;
    // Copies at most capacity - 1 characters and a terminator; returns the characters copied.
    virtual int getWindowText(Hwnd window, char16_t* buffer, int capacity) = 0;
    virtual int getWindowTextLength(Hwnd window) = 0;
    virtual int getClassName(Hwnd window, char16_t* buffer, int capacity) = 0;
    virtual Hwnd getParent(Hwnd window) = 0;
    virtual Hwnd getWindow(Hwnd window, std::uint32_t command) = 0;
    // Whether the window was disabled before.
    virtual bool enableWindow(Hwnd window, bool enable) = 0;
    virtual bool isWindowEnabled(Hwnd window) = 0;
    // The window and all its parents carry kWsVisible.
    virtual bool isWindowVisible(Hwnd window) = 0;
    virtual bool isIconic(Hwnd window) = 0;
    virtual bool setForegroundWindow(Hwnd window) = 0;
    virtual Hwnd getForegroundWindow() = 0;
    virtual Hwnd setActiveWindow(Hwnd window) = 0;
    virtual Hwnd getActiveWindow() = 0;
    // Windows of the calling thread only; returns the window that had the focus.
    virtual Hwnd setFocus(Hwnd window) = 0;
    virtual Hwnd getFocus() = 0;

    // --- Dialog items ---
    virtual Hwnd getDlgItem(Hwnd dialog, int id) = 0;
    virtual int getDlgCtrlId(Hwnd window) = 0;
    virtual bool setDlgItemText(Hwnd dialog, int id, const char16_t* text) = 0;
    virtual int getDlgItemText(Hwnd dialog, int id, char16_t* buffer, int capacity) = 0;
    virtual LResult sendDlgItemMessage(Hwnd dialog, int id, std::uint32_t message, WParam wParam,
                                       LParam lParam) = 0;
    virtual bool checkDlgButton(Hwnd dialog, int id, std::uint32_t check) = 0;
    virtual std::uint32_t isDlgButtonChecked(Hwnd dialog, int id) = 0;
    // Checks `check` and clears the other buttons with ids first..last.
    virtual bool checkRadioButton(Hwnd dialog, int first, int last, int check) = 0;

    // --- Messages ---
    virtual LResult sendMessage(Hwnd window, std::uint32_t message, WParam wParam,
                                LParam lParam) = 0;
    // A null window posts to the calling thread's own queue.
    virtual bool postMessage(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) = 0;
    virtual void postQuitMessage(int exitCode) = 0;
    // 1 for a message, 0 for the quit message (its exit code in wParam), -1 on failure.
    // Waits for a message; sent messages are handled while it waits.
    virtual int getMessage(Msg* msg, Hwnd window, std::uint32_t filterMin,
                           std::uint32_t filterMax) = 0;
    virtual bool peekMessage(Msg* msg, Hwnd window, std::uint32_t filterMin,
                             std::uint32_t filterMax, std::uint32_t remove) = 0;
    // Turns key presses into character messages, posted to the same window.
    virtual bool translateMessage(const Msg* msg) = 0;
    virtual LResult dispatchMessage(const Msg* msg) = 0;
    // Handles the dialog keyboard interface for `dialog` (Escape, Enter); true when it took
    // the message.
    virtual bool isDialogMessage(Hwnd dialog, Msg* msg) = 0;
    virtual LResult defWindowProc(Hwnd window, std::uint32_t message, WParam wParam,
                                  LParam lParam) = 0;

    // --- Dialogs ---
    // Modal: runs a nested loop with the owner disabled until endDialog, then returns its
    // result; -1 when the dialog cannot be created.
    virtual std::intptr_t dialogBoxParam(Module instance, NameOrId templateName, Hwnd owner,
                                         DialogProc procedure, void* context, LParam initParam) = 0;
    virtual std::intptr_t dialogBoxIndirectParam(Module instance, const DialogTemplate& dialog,
                                                 Hwnd owner, DialogProc procedure, void* context,
                                                 LParam initParam) = 0;
    // Modeless: returns the dialog, shown when its template says so.
    virtual Hwnd createDialogParam(Module instance, NameOrId templateName, Hwnd parent,
                                   DialogProc procedure, void* context, LParam initParam) = 0;
    virtual Hwnd createDialogIndirectParam(Module instance, const DialogTemplate& dialog,
                                           Hwnd parent, DialogProc procedure, void* context,
                                           LParam initParam) = 0;
    virtual bool endDialog(Hwnd dialog, std::intptr_t result) = 0;
    // Dialog units of the dialog's font to pixels.
    virtual bool mapDialogRect(Hwnd dialog, Rect* rect) = 0;

    // --- Message boxes and beeps ---
    // Modal: returns the answer (kIdOk, kIdCancel, kIdYes, kIdNo), 0 on failure.
    virtual int messageBox(Hwnd owner, const char16_t* text, const char16_t* caption,
                           std::uint32_t type) = 0;
    // kMbIconAsterisk, kMbIconExclamation, kMbIconHand, kMbIconQuestion, kMbOk or kMbSimpleBeep.
    virtual bool messageBeep(std::uint32_t type) = 0;

    // --- Screen ---
    virtual int getSystemMetrics(int index) = 0;
    virtual bool systemParametersInfo(std::uint32_t action, std::uint32_t param, void* value,
                                      std::uint32_t winIni) = 0;
    // Changes (or, with kCdsTest, reads) the display's settings; after a change of orientation
    // every top-level window receives kWmSettingChange with kSettingChangeReset.
    virtual std::int32_t changeDisplaySettingsEx(const char16_t* deviceName, DevMode* mode,
                                                 Hwnd window, std::uint32_t flags, void* param) = 0;
    // Also registers the common control classes (they are always there).
    virtual bool initCommonControlsEx(const InitCommonControlsEx* init) = 0;

    // --- Fonts ---
    virtual Hfont createFontIndirect(const LogFont& font) = 0;
    // Fills `font` with the font's description.
    virtual bool getFontInfo(Hfont font, LogFont* info) = 0;
    virtual bool deleteFont(Hfont font) = 0;

    // --- Icons ---
    // An icon of the module's resources by its number (kOwnModule: the program's own); null with
    // a last error when it has none. Icons need no freeing.
    virtual Hicon loadIcon(Module module, NameOrId id) = 0;
};

}  // namespace platform
