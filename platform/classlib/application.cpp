/*
 * Pumps messages after a successful InitInstance until getMessage returns zero or less; the last
 * message's wParam becomes the exit code.
 */
#include "platform/classlib/application.h"

namespace classlib {

std::uint32_t Application::run() {
    if (!InitInstance()) {
        return 0;
    }
    platform::Windows& windows = system_.windows();
    platform::Msg msg;
    while (windows.getMessage(&msg, platform::kNullHwnd, 0, 0) > 0) {
        windows.translateMessage(&msg);
        windows.dispatchMessage(&msg);
    }
    return static_cast<std::uint32_t>(msg.wParam);
}

}  // namespace classlib
