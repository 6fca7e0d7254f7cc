#pragma once
// The default window procedure: what a window does with a message its own procedure leaves.
// The close message destroys the window; text messages read and write its text; a paint is
// validated; a completed position change becomes kWmMove and kWmSize; activation gives the
// window the focus; icons set with kWmSetIcon are kept.
#include <cstdint>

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

private:
    WindowStation& station_;
};

}  // namespace sim::ui
