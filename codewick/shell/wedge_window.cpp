/*
 * Registers and creates a top-level window and serves its messages in a member function, which the
 * window class reaches through the context pointer it carries. The create message stores the
 * window handle and makes the command bar; the destroy message runs the application's shut-down,
 * clears both handles and ends the message loop. The class must be registered before a window is
 * created under the same name.
 */
#include "codewick/shell/wedge_window.h"

#include "codewick/resources/resource.h"
#include "codewick/shell/codewick_app.h"
#include "platform/context_procedure.h"

namespace codewick::shell {

std::uint16_t WedgeWindow::registerClass(const char16_t* className) {
    platform::WindowClass windowClass;
    windowClass.style = platform::kCsHRedraw | platform::kCsVRedraw;
    windowClass.procedure = platform::onContext<&WedgeWindow::WedgeWndProc>;
    // The class holds a plain pointer, so this object must stay in place as long as its window can
    // receive messages.
    windowClass.context = this;
    windowClass.instance = platform::kOwnModule;
    windowClass.icon = system_.windows().loadIcon(platform::kOwnModule, IDI_CODEWICK);
    windowClass.background = system_.gdi().getStockBrush(platform::kWhiteBrush);
    windowClass.className = className;
    return system_.windows().registerClass(windowClass);
}

platform::Hwnd WedgeWindow::create(const char16_t* className, const char16_t* title) {
    // The create message is handled inside this call, so the handle is already stored when it
    // returns.
    return system_.windows().createWindowEx(0, className, title, 0, platform::kCwUseDefault,
                                            platform::kCwUseDefault, platform::kCwUseDefault,
                                            platform::kCwUseDefault, platform::kNullHwnd, 0,
                                            platform::kOwnModule, nullptr);
}

platform::LResult WedgeWindow::WedgeWndProc(platform::Hwnd window, std::uint32_t message,
                                            platform::WParam wParam, platform::LParam lParam) {
    platform::Shell& shell = system_.shell();
    switch (message) {
        case platform::kWmCreate:
            created(window);
            return 0;
        case platform::kWmActivate:
            shell.shHandleWmActivate(window, wParam, lParam, &activation_, 0);
            return 0;
        case platform::kWmSettingChange:
            shell.shHandleWmSettingChange(window, wParam, lParam, &activation_);
            return 0;
        case platform::kWmPaint: {
            // Nothing is drawn, but the begin and end pair marks the area as painted; without it
            // the system would keep sending paint messages.
            platform::PaintStruct paint;
            system_.windows().beginPaint(window, &paint);
            system_.windows().endPaint(window, &paint);
            return 0;
        }
        case platform::kWmDestroy:
            destroyed();
            return 0;
        default:
            return system_.windows().defWindowProc(window, message, wParam, lParam);
    }
}

void WedgeWindow::created(platform::Hwnd window) {
    activation_ = {};
    window_ = window;
    platform::ShMenuBarInfo bar;
    bar.hwndParent = window;
    bar.dwFlags = platform::kShcmbfEmptyBar;
    bar.hInstRes = platform::kOwnModule;
    commandBar_ = system_.shell().shCreateMenuBar(&bar) ? bar.hwndMB : platform::kNullHwnd;
    // Without a bar the window keeps its full size, and the null handle makes the destroy handling
    // skip the bar.
    if (!commandBar_.valid()) {
        return;
    }
    platform::Windows& windows = system_.windows();
    platform::Rect rect;
    platform::Rect barRect;
    windows.getWindowRect(window, &rect);
    windows.getWindowRect(commandBar_, &barRect);
    // Only the height shrinks, to leave room for the bar: a window 294 high with a bar of 26
    // becomes 268.
    windows.moveWindow(window, rect.left, rect.top, rect.width(), rect.height() - barRect.height(),
                       false);
}

// The shut-down: it ends the scan thread (waiting for a scan in progress to finish), powers the
// pod down and gives the scan button back before the loop ends.
void WedgeWindow::destroyed() {
    app_.shutDown();
    if (commandBar_.valid()) {
        system_.windows().destroyWindow(commandBar_);
        commandBar_ = platform::kNullHwnd;
    }
    // Cleared only now, so the handle can still be asked for while the shut-down runs.
    window_ = platform::kNullHwnd;
    system_.windows().postQuitMessage(0);
}

}  // namespace codewick::shell
