#pragma once
// Edits: single-line or multi-line, read-only or not. Text set with kWmSetText on a single-line
// edit reports kEnUpdate and kEnChange to the parent (a multi-line edit reports nothing for
// it, as on the platform); typed characters and replaced selections report both always. The
// focus comes and goes with kEnSetFocus and kEnKillFocus.
//
// It paints its text in the colours the parent gives (kWmCtlColorEdit, or kWmCtlColorStatic
// when read-only or disabled, on the read-only face): one line centred in its height, or lines
// broken between words from the first one scrolled to, beside a scroll bar with kWsVScroll;
// a password edit shows a star for each character.
#include "sim/ui/controls/control.h"
#include "sim/ui/gdi/text_layout.h"

namespace sim::ui {

class EditControl final : public Control {
public:
    platform::LResult handle(WindowStation& station, Window& self, std::uint32_t message,
                             platform::WParam wParam, platform::LParam lParam) override;
    void describe(WindowStation& station, const Window& self, ControlState& state) const override;
    void paint(WindowStation& station, Window& self) const override;

private:
    void changed(WindowStation& station, Window& self);
    void replaceSelection(Window& self, std::u16string_view text);
    // The lines the text takes in the edit's width, and how many show at once.
    gdi::TextLayout lines(const gdi::RealFont& font, const platform::Rect& box,
                          const Window& self) const;
    void scrollToCaret(WindowStation& station, Window& self);
    platform::Rect textBox(WindowStation& station, const Window& self) const;

    std::size_t selStart_ = 0;
    std::size_t selEnd_ = 0;
    std::size_t limit_ = 30000;
    std::size_t firstLine_ = 0;
};

}  // namespace sim::ui
