#pragma once
// The window service on the desktop's window manager and dialog manager: real windows,
// real message queues and loops, dialogs made from the program's own templates by the
// desktop's dialog manager, its message boxes and beeps.
//
// Procedures: see procedure_records.h. Argument records that differ between the platform and
// the desktop (messages, paint records, creation and position records, display settings) are
// translated on the way; handles in message arguments are widened as the desktop wants them.
//
// What differs from the handheld:
// - Dialogs are of the desktop's dialog class ("#32770"), with the desktop's frames, title
//   bars and system font metrics.
// - setForegroundWindow with the lowest bit set brings the most recently active window the
//   window owns to the front (the desktop has no such flag; GetLastActivePopup finds it).
// - getWindowLong/setWindowLong: kGwlWndProc is refused (kErrorInvalidParameter): a platform
//   procedure is no desktop window procedure. For the backend's dialogs, kDwlMsgResult and
//   kDwlUser are the dialog's own slots; other non-negative indices are window extra bytes.
//   A change of kGwlStyle or kGwlExStyle is applied to the frame and the topmost state at once.
// - systemParametersInfo knows kSpiGetWorkArea only; other actions fail.
// - changeDisplaySettingsEx turns the handheld's orientation codes into the desktop's and back;
//   after a change the program's own top-level windows get kWmSettingChange with
//   kSettingChangeReset, as the handheld sends it (the desktop sends other notices).
#include <windows.h>

#include "platform/windows.h"
#include "win32/backend/module_table.h"

namespace win32 {

class WindowsService final : public platform::Windows {
public:
    explicit WindowsService(ModuleTable& modules) : modules_(modules) {}

    std::uint16_t registerClass(const platform::WindowClass& windowClass) override;
    bool unregisterClass(const char16_t* className, platform::Module instance) override;

    platform::Hwnd createWindowEx(std::uint32_t exStyle, const char16_t* className,
                                  const char16_t* title, std::uint32_t style, std::int32_t x,
                                  std::int32_t y, std::int32_t width, std::int32_t height,
                                  platform::Hwnd parent, std::uint32_t menuOrId,
                                  platform::Module instance, void* createParam) override;
    bool destroyWindow(platform::Hwnd window) override;
    platform::Hwnd findWindow(const char16_t* className, const char16_t* title) override;
    bool isWindow(platform::Hwnd window) override;
    bool showWindow(platform::Hwnd window, int command) override;
    bool updateWindow(platform::Hwnd window) override;
    bool invalidateRect(platform::Hwnd window, const platform::Rect* rect, bool erase) override;
    bool validateRect(platform::Hwnd window, const platform::Rect* rect) override;
    platform::Hdc beginPaint(platform::Hwnd window, platform::PaintStruct* paint) override;
    bool endPaint(platform::Hwnd window, const platform::PaintStruct* paint) override;
    bool moveWindow(platform::Hwnd window, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height, bool repaint) override;
    bool setWindowPos(platform::Hwnd window, platform::Hwnd insertAfter, std::int32_t x,
                      std::int32_t y, std::int32_t cx, std::int32_t cy,
                      std::uint32_t flags) override;
    bool bringWindowToTop(platform::Hwnd window) override;
    bool getWindowRect(platform::Hwnd window, platform::Rect* rect) override;
    bool getClientRect(platform::Hwnd window, platform::Rect* rect) override;
    bool clientToScreen(platform::Hwnd window, platform::Point* point) override;
    bool screenToClient(platform::Hwnd window, platform::Point* point) override;
    platform::LParam getWindowLong(platform::Hwnd window, int index) override;
    platform::LParam setWindowLong(platform::Hwnd window, int index,
                                   platform::LParam value) override;
    bool setWindowText(platform::Hwnd window, const char16_t* text) override;
    int getWindowText(platform::Hwnd window, char16_t* buffer, int capacity) override;
    int getWindowTextLength(platform::Hwnd window) override;
    int getClassName(platform::Hwnd window, char16_t* buffer, int capacity) override;
    platform::Hwnd getParent(platform::Hwnd window) override;
    platform::Hwnd getWindow(platform::Hwnd window, std::uint32_t command) override;
    bool enableWindow(platform::Hwnd window, bool enable) override;
    bool isWindowEnabled(platform::Hwnd window) override;
    bool isWindowVisible(platform::Hwnd window) override;
    bool isIconic(platform::Hwnd window) override;
    bool setForegroundWindow(platform::Hwnd window) override;
    platform::Hwnd getForegroundWindow() override;
    platform::Hwnd setActiveWindow(platform::Hwnd window) override;
    platform::Hwnd getActiveWindow() override;
    platform::Hwnd setFocus(platform::Hwnd window) override;
    platform::Hwnd getFocus() override;

    platform::Hwnd getDlgItem(platform::Hwnd dialog, int id) override;
    int getDlgCtrlId(platform::Hwnd window) override;
    bool setDlgItemText(platform::Hwnd dialog, int id, const char16_t* text) override;
    int getDlgItemText(platform::Hwnd dialog, int id, char16_t* buffer, int capacity) override;
    platform::LResult sendDlgItemMessage(platform::Hwnd dialog, int id, std::uint32_t message,
                                         platform::WParam wParam, platform::LParam lParam) override;
    bool checkDlgButton(platform::Hwnd dialog, int id, std::uint32_t check) override;
    std::uint32_t isDlgButtonChecked(platform::Hwnd dialog, int id) override;
    bool checkRadioButton(platform::Hwnd dialog, int first, int last, int check) override;

    platform::LResult sendMessage(platform::Hwnd window, std::uint32_t message,
                                  platform::WParam wParam, platform::LParam lParam) override;
    bool postMessage(platform::Hwnd window, std::uint32_t message, platform::WParam wParam,
                     platform::LParam lParam) override;
    void postQuitMessage(int exitCode) override;
    int getMessage(platform::Msg* msg, platform::Hwnd window, std::uint32_t filterMin,
                   std::uint32_t filterMax) override;
    bool peekMessage(platform::Msg* msg, platform::Hwnd window, std::uint32_t filterMin,
                     std::uint32_t filterMax, std::uint32_t remove) override;
    bool translateMessage(const platform::Msg* msg) override;
    platform::LResult dispatchMessage(const platform::Msg* msg) override;
    bool isDialogMessage(platform::Hwnd dialog, platform::Msg* msg) override;
    platform::LResult defWindowProc(platform::Hwnd window, std::uint32_t message,
                                    platform::WParam wParam, platform::LParam lParam) override;

    std::intptr_t dialogBoxParam(platform::Module instance, platform::NameOrId templateName,
                                 platform::Hwnd owner, platform::DialogProc procedure,
                                 void* context, platform::LParam initParam) override;
    std::intptr_t dialogBoxIndirectParam(platform::Module instance,
                                         const platform::DialogTemplate& dialog,
                                         platform::Hwnd owner, platform::DialogProc procedure,
                                         void* context, platform::LParam initParam) override;
    platform::Hwnd createDialogParam(platform::Module instance, platform::NameOrId templateName,
                                     platform::Hwnd parent, platform::DialogProc procedure,
                                     void* context, platform::LParam initParam) override;
    platform::Hwnd createDialogIndirectParam(platform::Module instance,
                                             const platform::DialogTemplate& dialog,
                                             platform::Hwnd parent, platform::DialogProc procedure,
                                             void* context, platform::LParam initParam) override;
    bool endDialog(platform::Hwnd dialog, std::intptr_t result) override;
    bool mapDialogRect(platform::Hwnd dialog, platform::Rect* rect) override;

    int messageBox(platform::Hwnd owner, const char16_t* text, const char16_t* caption,
                   std::uint32_t type) override;
    bool messageBeep(std::uint32_t type) override;

    int getSystemMetrics(int index) override;
    bool systemParametersInfo(std::uint32_t action, std::uint32_t param, void* value,
                              std::uint32_t winIni) override;
    std::int32_t changeDisplaySettingsEx(const char16_t* deviceName, platform::DevMode* mode,
                                         platform::Hwnd window, std::uint32_t flags,
                                         void* param) override;
    bool initCommonControlsEx(const platform::InitCommonControlsEx* init) override;

    platform::Hfont createFontIndirect(const platform::LogFont& font) override;
    bool getFontInfo(platform::Hfont font, platform::LogFont* info) override;
    bool deleteFont(platform::Hfont font) override;

    platform::Hicon loadIcon(platform::Module module, platform::NameOrId id) override;

private:
    // The instance of a module number, or null with kErrorInvalidHandle.
    HINSTANCE instance(platform::Module module);
    // Every top-level window of this process gets the handheld's notice of a new screen.
    static void announceScreenChange();

    ModuleTable& modules_;
};

}  // namespace win32
