/*
 * Defines the window's constructor and destructor where Control and DialogState, held through
 * unique_ptr, are complete types.
 */
#include "sim/ui/window.h"

#include "sim/ui/controls/control.h"
#include "sim/ui/dialog_state.h"

namespace sim::ui {

Window::Window(platform::Hwnd h, ClassEntry& cls, MessageQueue& q)
    : handle(h), windowClass(&cls), queue(&q), lastActivePopup(h) {}

Window::~Window() = default;

}  // namespace sim::ui
