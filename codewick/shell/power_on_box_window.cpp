#include "codewick/shell/power_on_box_window.h"

#include "codewick/resources/resource.h"
#include "platform/context_procedure.h"
#include "platform/controls.h"

namespace codewick::shell {

void PowerOnBoxWindow::run(platform::Hwnd owner) {
    windows_.dialogBoxParam(platform::kOwnModule, IDD_POWER_ON, owner,
                            platform::onContext<&PowerOnBoxWindow::PowerOnBoxProc>, this, 0);
}

std::intptr_t PowerOnBoxWindow::PowerOnBoxProc(platform::Hwnd box, std::uint32_t message,
                                               platform::WParam, platform::LParam lParam) {
    switch (message) {
        case platform::kWmInitDialog:
            initialise(box);
            return 1;
        case platform::kWmWindowPosChanged:
            if ((reinterpret_cast<const platform::WindowPos*>(lParam)->flags &
                 platform::kSwpShowWindow) != 0) {
                startStartupThread();
            }
            return 0;
        case platform::kWmClose:
            windows_.endDialog(box, 0);
            return 1;
        case platform::kWmDestroy:
            return 1;
        default:
            return 0;
    }
}

void PowerOnBoxWindow::initialise(platform::Hwnd box) {
    platform::Rect rect;
    windows_.getWindowRect(box, &rect);
    const int x = (windows_.getSystemMetrics(platform::kSmCxScreen) - rect.width()) / 2;
    const int y = (windows_.getSystemMetrics(platform::kSmCyScreen) - rect.height()) / 2;
    windows_.setWindowPos(box, platform::kHwndTop, x, y, 0, 0,
                          platform::kSwpNoSize | platform::kSwpNoZOrder);
    box_ = box;
    bar_ = windows_.getDlgItem(box, IDC_POWER_PROGRESS);
    started_ = false;
}

// The dialog manager shows the box (its template is not visible) when the box's loop first goes
// idle, and shows it then even if it was hidden before. A start-up that failed at once would
// hide a box not yet shown, and the box would come back behind the message. Started from the
// box's first appearance, the start-up's hide always meets a box on screen, and it lasts.
void PowerOnBoxWindow::startStartupThread() {
    if (started_ || start_ == nullptr) {
        return;
    }
    started_ = true;
    const platform::Handle thread = kernel_.createThread(start_, argument_, nullptr);
    if (thread.valid()) {
        kernel_.closeHandle(thread);
    }
}

void PowerOnBoxWindow::setStatusText(const char16_t* text) {
    windows_.setDlgItemText(box_, IDC_POWER_STATUS, text);
}

void PowerOnBoxWindow::setProgressRange(int low, int high) {
    windows_.sendMessage(
        bar_, platform::kPbmSetRange, 0,
        platform::makeLParam(static_cast<std::uint16_t>(low), static_cast<std::uint16_t>(high)));
}

void PowerOnBoxWindow::setProgressStep(int step) {
    windows_.sendMessage(bar_, platform::kPbmSetStep, static_cast<platform::WParam>(step), 0);
}

void PowerOnBoxWindow::setProgressPosition(int position) {
    windows_.sendMessage(bar_, platform::kPbmSetPos, static_cast<platform::WParam>(position), 0);
}

void PowerOnBoxWindow::stepIt() {
    windows_.sendMessage(bar_, platform::kPbmStepIt, 0, 0);
}

void PowerOnBoxWindow::bringBoxToForeground() {
    windows_.setForegroundWindow(box_);
}

void PowerOnBoxWindow::hide() {
    if (box_.valid()) {
        windows_.showWindow(box_, platform::kSwHide);
    }
}

void PowerOnBoxWindow::close() {
    windows_.sendMessage(box_, platform::kWmClose, 0, 0);
}

}  // namespace codewick::shell
