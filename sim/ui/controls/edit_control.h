#pragma once
// Edits: single-line or multi-line, read-only or not. Text set with kWmSetText on a single-line
// edit reports kEnUpdate and kEnChange to the parent (a multi-line edit reports nothing for
// it, as on the platform); typed characters and replaced selections report both always. The
// focus comes and goes with kEnSetFocus and kEnKillFocus.
#include "sim/ui/controls/control.h"

namespace sim::ui {

class EditControl final : public Control {
public:
    platform::LResult handle(WindowStation& station, Window& self, std::uint32_t message,
                             platform::WParam wParam, platform::LParam lParam) override;
    void describe(WindowStation& station, const Window& self, ControlState& state) const override;

private:
    void changed(WindowStation& station, Window& self);
    void replaceSelection(Window& self, std::u16string_view text);

    std::size_t selStart_ = 0;
    std::size_t selEnd_ = 0;
    std::size_t limit_ = 30000;
};

}  // namespace sim::ui
