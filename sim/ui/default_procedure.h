#pragma once
// The default window procedure: what a window does with a message its own procedure leaves.
// The close message destroys the window; text messages read and write its text; a paint
// erases what needs it and draws nothing else; a completed position change becomes kWmMove and kWmSize; activation gives the
// window the focus; icons set with kWmSetIcon are kept.
#include <cstdint>

#include "platform/gdi_handles.h"
#include "platform/windows.h"
#include "sim/ui/window.h"

namespace sim::ui {

class WindowStation;

class DefaultProcedure {
public:
    explicit DefaultProcedure(WindowStation& station) : station_(station) {}

    platform::LResult call(Window& window, std::uint32_t message, platform::WParam wParam,
                           platform::LParam lParam);

    // Text helpers shared with the controls.
    static platform::LResult copyText(const std::u16string& text, platform::WParam capacity,
                                      platform::LParam buffer);
    // Fills the window's client area through the context (clipped as it is).
    void fillContext(platform::Hdc dc, Window& window, std::uint32_t rgb);

private:
    WindowStation& station_;
};

}  // namespace sim::ui
