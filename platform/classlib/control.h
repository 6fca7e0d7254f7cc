#pragma once
// A control of a dialog, reached by its window: the few things a dialog does with one (show,
// hide, caption, place, messages). It holds only the window handle, so any thread may use it; the
// calls themselves are the window service's.
#include <cstdint>

#include "platform/windows.h"

namespace classlib {

class Control {
public:
    Control() = default;
    Control(platform::Windows& windows, platform::Hwnd window)
        : windows_(&windows), window_(window) {}

    platform::Hwnd hwnd() const { return window_; }
    bool valid() const { return windows_ != nullptr && window_.valid(); }

    bool show() { return valid() && windows_->showWindow(window_, platform::kSwShow); }
    bool hide() { return valid() && windows_->showWindow(window_, platform::kSwHide); }
    bool visible() { return valid() && windows_->isWindowVisible(window_); }
    bool setText(const char16_t* text) { return valid() && windows_->setWindowText(window_, text); }
    // In screen coordinates.
    bool windowRect(platform::Rect* rect) {
        return valid() && windows_->getWindowRect(window_, rect);
    }
    // In the parent's client coordinates.
    bool move(const platform::Rect& rect, bool repaint) {
        return valid() && windows_->moveWindow(window_, rect.left, rect.top, rect.width(),
                                               rect.height(), repaint);
    }
    platform::LResult send(std::uint32_t message, platform::WParam wParam,
                           platform::LParam lParam) {
        return valid() ? windows_->sendMessage(window_, message, wParam, lParam) : 0;
    }

private:
    platform::Windows* windows_ = nullptr;
    platform::Hwnd window_;
};

}  // namespace classlib
