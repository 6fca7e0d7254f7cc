/*
 * Shows a small dialog in the middle of the screen and removes it on request. One handle is kept,
 * so each showPicture is to be followed by destroyPicture before the next; destroying when nothing
 * is shown does nothing.
 */
#include "codewick/shell/picture_windows.h"

#include "platform/context_procedure.h"

namespace codewick::shell {

void PictureWindows::showPicture(std::uint16_t dialogTemplate) {
    picture_ =
        windows_.createDialogParam(platform::kOwnModule, dialogTemplate, platform::kNullHwnd,
                                   platform::onContext<&PictureWindows::PictureProc>, this, 0);
    if (!picture_.valid()) {
        return;
    }
    // Shown without taking the activation: the keys of the next scan still go to the
    // application the user is typing into.
    windows_.showWindow(picture_, platform::kSwShowNa);
    windows_.updateWindow(picture_);
}

void PictureWindows::destroyPicture() {
    if (picture_.valid()) {
        windows_.destroyWindow(picture_);
        picture_ = platform::kNullHwnd;
    }
}

// The initialise message arrives while createDialogParam is still running, before picture_ is set,
// so the handle passed in is used. On a 240 x 320 screen the corner is (240 - 211) / 2 = 14 and
// (320 - 83) / 2 = 118.
std::intptr_t PictureWindows::PictureProc(platform::Hwnd picture, std::uint32_t message,
                                          platform::WParam, platform::LParam) {
    if (message != platform::kWmInitDialog) {
        return 0;
    }
    platform::Windows& windows = windows_;
    const int x = (windows.getSystemMetrics(platform::kSmCxScreen) - kPictureWidth) / 2;
    const int y = (windows.getSystemMetrics(platform::kSmCyScreen) - kPictureHeight) / 2;
    windows.setWindowPos(picture, platform::kHwndTopmost, x, y, kPictureWidth, kPictureHeight, 0);
    return 1;
}

}  // namespace codewick::shell
