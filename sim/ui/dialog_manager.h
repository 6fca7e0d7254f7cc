#pragma once
// Dialogs from templates: creating the dialog and its controls (dialog units turned into pixels
// by the machine's base units for the template's font), the modal loop, ending a dialog, the
// dialog procedure's return rules around the default dialog processing, and the keyboard keys
// a dialog answers (Escape, Enter).
//
// Order of creation, as on the platform: the dialog window, kWmSetFont to it, the controls in
// template order (each given the font; a static showing a bitmap or icon sized to its picture),
// kWmInitDialog with the first control that takes the focus, then the dialog is shown if its
// template says so. A modal dialog always is: with kWsVisible in its template once its owner has
// been disabled, without it when its loop first goes idle (a message the initialisation posted is
// handled while the dialog is still hidden).
#include <cstdint>

#include "platform/resources.h"
#include "platform/windows.h"
#include "sim/kernel/sim_thread.h"
#include "sim/kernel/win32_result.h"
#include "sim/ui/window.h"

namespace sim::ui {

class MessageQueue;
class WindowStation;

struct DialogRequest {
    const platform::DialogTemplate* dialog = nullptr;
    platform::Module instance;
    platform::Hwnd parent;  // the parent of a child dialog, the owner of a pop-up
    platform::DialogProc procedure = nullptr;
    void* context = nullptr;
    platform::LParam initParam = 0;
    bool messageBox = false;
    // Where the pictures the template names are found (the module's resources); may be null.
    platform::Resources* resources = nullptr;
};

class DialogManager {
public:
    explicit DialogManager(WindowStation& station) : station_(station) {}

    // A modeless dialog, or the error of the platform call that makes it (kErrorSuccess for
    // one gone again by the end of its own creation: the call sets no error).
    kernel::Win32Result<Window*> create(kernel::SimThread& self, const DialogRequest& request);
    // A modal dialog: its result, or the error it could not be created with, as create's.
    // `what` names the wait in deadlock reports.
    kernel::Win32Result<std::intptr_t> runModal(kernel::SimThread& self,
                                                const DialogRequest& request,
                                                const kernel::BlockNote* what = nullptr);
    bool end(Window& dialog, std::intptr_t result);

    // The dialog class's window procedure.
    platform::LResult windowProc(Window& dialog, std::uint32_t message, platform::WParam wParam,
                                 platform::LParam lParam);
    bool isDialogMessage(kernel::SimThread& self, platform::Hwnd dialog, platform::Msg& msg);
    void mapRect(const Window& dialog, platform::Rect* rect) const;
    // The first enabled, visible control with kWsTabStop, or null.
    Window* firstTabStop(Window& dialog);

private:
    kernel::Win32Result<Window*> build(kernel::SimThread& self, const DialogRequest& request,
                                       bool modal);
    platform::LResult defaultProcessing(Window& dialog, std::uint32_t message,
                                        platform::WParam wParam, platform::LParam lParam);
    void restoreFocus(Window& dialog);
    // A static showing a bitmap or an icon of the template takes the picture's size (the
    // system's icon size for an icon), as on the platform, unless it centres its picture.
    void sizeToPicture(Window& control, const platform::DialogItem& item,
                       const platform::BitmapResource* bitmap, const platform::IconResource* icon);
    // Whether the modal loop of `queue` has gone idle: nothing posted or sent to it, while
    // every other runnable thread has had its turn (the traffic a start-up set going has
    // stopped). Serves the sends that come meanwhile.
    bool firstIdle(kernel::SimThread& self, MessageQueue& queue);
    // Sends the dialog the command of button `id`, as a click on it would.
    void command(Window& dialog, int id);

    WindowStation& station_;
};

}  // namespace sim::ui
