/*
 * Turns a modal dialog's messages into virtual handler calls. doModal registers procedure with
 * this object as its context; procedure records the window and passes each message to handle,
 * which returns the handler's answer. Zero leaves the message to default processing.
 */
#include "platform/classlib/dialog.h"

#include "platform/context_procedure.h"

namespace classlib {

std::intptr_t Dialog::doModal(platform::Hwnd owner) {
    const std::intptr_t result = windows().dialogBoxParam(
        platform::kOwnModule, templateId_, owner, platform::onContext<&Dialog::procedure>, this, 0);
    // The window is gone by now; with a null handle, later endDialog and control calls do not
    // reach for it.
    window_ = platform::kNullHwnd;
    return result;
}

void Dialog::endDialog(std::intptr_t result) {
    if (window_.valid()) {
        windows().endDialog(window_, result);
    }
}

Control Dialog::control(int id) {
    if (!window_.valid()) {
        return {};
    }
    return Control(windows(), windows().getDlgItem(window_, id));
}

bool Dialog::onButtonClicked(int id) {
    if (id == platform::kIdOk || id == platform::kIdCancel) {
        endDialog(id);
        return true;
    }
    return false;
}

void Dialog::defaultEraseBkgnd(platform::Hdc dc) {
    windows().defWindowProc(window_, platform::kWmEraseBkgnd, dc.value, 0);
}

std::intptr_t Dialog::procedure(platform::Hwnd dialog, std::uint32_t message,
                                platform::WParam wParam, platform::LParam lParam) {
    // Recorded before handle runs, so that onInitDialog can already reach the dialog's controls.
    if (message == platform::kWmInitDialog) {
        window_ = dialog;
    }
    return handle(message, wParam, lParam);
}

std::intptr_t Dialog::handle(std::uint32_t message, platform::WParam wParam,
                             platform::LParam lParam) {
    switch (message) {
        case platform::kWmInitDialog:
            return onInitDialog() ? 1 : 0;
        case platform::kWmPaint:
            return onPaint() ? 1 : 0;
        case platform::kWmQueryDragIcon:
            return static_cast<std::intptr_t>(onQueryDragIcon().value);
        case platform::kWmEraseBkgnd:
            if (onEraseBkgnd(platform::Hdc{static_cast<std::uint32_t>(wParam)})) {
                // A dialog procedure's return value only says that the message was taken; the
                // answer itself, 1 for erased, goes into this slot.
                windows().setWindowLong(window_, platform::kDwlMsgResult, 1);
                return 1;
            }
            return 0;
        case platform::kWmCommand:
            // The high word is the notification code and the low word the control id, so wParam
            // 0x00000001 is a click on OK.
            if (platform::hiWord(wParam) == platform::kBnClicked) {
                return onButtonClicked(platform::loWord(wParam)) ? 1 : 0;
            }
            return 0;
        default:
            // The control-colour messages are numbered consecutively, so one range test covers
            // them; here the returned value is the brush itself, not a flag.
            if (message >= platform::kWmCtlColorMsgBox && message <= platform::kWmCtlColorStatic) {
                return static_cast<std::intptr_t>(
                    onCtlColor(platform::Hdc{static_cast<std::uint32_t>(wParam)},
                               platform::Hwnd{static_cast<std::uint32_t>(lParam)}, message)
                        .value);
            }
            return 0;
    }
}

}  // namespace classlib
