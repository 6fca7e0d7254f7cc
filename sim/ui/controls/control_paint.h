#pragma once
// One paint of a built-in control: takes what needs painting, gives the parent its say over
// the colours through the control-colour message (text colour, background mode and brush, as
// the installer's dialog sets white text on a hollow brush), and offers a painter clipped to the
// control and its update, the machine's theme, and the control's font. Texts drawn through it
// are kept on the control with the ink it cuts off.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/windows.h"
#include "sim/ui/gdi/painter.h"
#include "sim/ui/gdi/real_font.h"
#include "sim/ui/system_drawing.h"
#include "sim/ui/theme.h"
#include "sim/ui/window_painting.h"

namespace sim::ui {

class Window;
class WindowStation;

class ControlPaint {
public:
    // `colourMessage` is kWmCtlColorStatic, kWmCtlColorEdit or kWmCtlColorBtn; 0 asks nobody.
    // The background is the dialog colour (the window colour for edits) unless `base` says
    // otherwise, and unless the parent answers with a brush of its own.
    ControlPaint(WindowStation& station, Window& self, std::uint32_t colourMessage,
                 std::optional<std::uint32_t> base = std::nullopt);
    ~ControlPaint();
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;

    gdi::Painter& painter() { return painter_; }
    SystemDrawing& draw() { return drawing_; }
    const Theme& theme() const { return theme_; }
    const gdi::RealFont& font() const { return *font_; }
    const platform::Rect& client() const { return client_; }
    // Not disabled itself: behind a modal box a control is out of reach but looks as it did.
    bool enabled() const { return enabled_; }

    std::uint32_t textColour() const { return textColour_; }
    // The brush's colour; nothing for the hollow brush, which leaves what is beneath.
    std::optional<std::uint32_t> background() const { return background_; }
    // What text is drawn on: the background colour in opaque mode, nothing when transparent.
    std::optional<std::uint32_t> textBackground() const { return textBackground_; }
    void fillBackground();

    // drawText in the control's font, kept on the control for snapshots and the text-fit check.
    gdi::Painter::DrawnText text(std::u16string_view text, const platform::Rect& box,
                                 std::uint32_t format, std::uint32_t colour,
                                 std::optional<std::uint32_t> fill = std::nullopt);

private:
    WindowStation& station_;
    Window& self_;
    const Theme& theme_;
    WindowPainting::Begun begun_;
    gdi::Painter painter_;
    SystemDrawing drawing_;
    gdi::RealFontPtr font_;
    platform::Rect client_;
    bool enabled_ = true;
    std::uint32_t textColour_ = 0;
    std::optional<std::uint32_t> background_;
    std::optional<std::uint32_t> textBackground_;
};

}  // namespace sim::ui
