#pragma once
// The modal dialog of the desktop class library: a dialog made from a template of the program's
// own resources, whose messages reach the handlers below. A handler that does not take its
// message leaves it to the platform's default dialog processing; the OK (1) and Cancel (2)
// buttons end the dialog with their id unless a derived dialog takes their clicks itself.
//
// The dialog object outlives its window: it is made before doModal and destroyed after it.
#include <cstdint>

#include "platform/classlib/control.h"
#include "platform/gdi.h"
#include "platform/system.h"
#include "platform/windows.h"

namespace classlib {

class Dialog {
public:
    Dialog(platform::System& system, std::uint16_t templateId)
        : system_(system), templateId_(templateId) {}
    virtual ~Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Creates the dialog, runs it until it ends and returns the value it ended with (-1 when the
    // dialog cannot be created).
    std::intptr_t doModal(platform::Hwnd owner = platform::kNullHwnd);
    void endDialog(std::intptr_t result);

    platform::Hwnd hwnd() const { return window_; }
    // A control of the dialog by id; an empty control when the dialog has none of that id.
    Control control(int id);

protected:
    // The library's own initialisation: nothing beyond the template. True lets the system set
    // the focus.
    virtual bool onInitDialog() { return true; }
    // False leaves painting to the default processing.
    virtual bool onPaint() { return false; }
    // The icon dragged for a minimised dialog; a null icon leaves it to the default processing.
    virtual platform::Hicon onQueryDragIcon() { return {}; }
    // The brush to paint a control's (or the dialog's) background with, after setting up `dc`;
    // `message` is the control-colour message. A null brush leaves it to the default processing.
    virtual platform::Hbrush onCtlColor(platform::Hdc /*dc*/, platform::Hwnd /*control*/,
                                        std::uint32_t /*message*/) {
        return {};
    }
    // True when the background was erased.
    virtual bool onEraseBkgnd(platform::Hdc /*dc*/) { return false; }
    // A button-clicked notification of control `id`. The default ends the dialog for OK and
    // Cancel and takes nothing else.
    virtual bool onButtonClicked(int id);

    // The default processing's own erasing of the background, for handlers that draw on top.
    void defaultEraseBkgnd(platform::Hdc dc);

    platform::System& system() { return system_; }
    platform::Windows& windows() { return system_.windows(); }
    platform::Gdi& gdi() { return system_.gdi(); }

private:
    std::intptr_t procedure(platform::Hwnd dialog, std::uint32_t message, platform::WParam wParam,
                            platform::LParam lParam);
    std::intptr_t handle(std::uint32_t message, platform::WParam wParam, platform::LParam lParam);

    platform::System& system_;
    std::uint16_t templateId_;
    platform::Hwnd window_;
};

}  // namespace classlib
