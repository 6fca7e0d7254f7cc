/*
 * Runs one paint of a control as an object: the constructor begins the paint and settles the
 * colours, and the destructor ends it. The colours start from the theme, are put into the device
 * context, go to the parent with the colour message and are read back, so the parent can change
 * them there or answer with a brush. Text drawn through the object is also reported to the
 * station.
 */
#include "sim/ui/controls/control_paint.h"

#include "platform/gdi.h"
#include "sim/ui/gdi/gdi_service.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

namespace {

// The region is in client coordinates and the clip in the target's, so the region is shifted by
// the origin first: a region starting at x 10 with originX 100 clips from 110.
gdi::DrawTarget paintTarget(WindowStation& station, Window& self,
                            const platform::Rect& region) {
    gdi::DrawTarget t = station.painting().target(self);
    t.clip = gdi::intersect(t.clip, gdi::offsetRect(region, t.originX, t.originY));
    return t;
}

}  // namespace

// Members are initialised in the order the header declares them. begun_ has to precede painter_,
// whose clip needs begun_.region, and drawing_ needs both painter_ and theme_.
ControlPaint::ControlPaint(WindowStation& station, Window& self, std::uint32_t colourMessage,
                           std::optional<std::uint32_t> baseColour)
    : station_(station),
      self_(self),
      theme_(*station.display().profile().theme),
      begun_(station.painting().begin(self, self.processId)),
      painter_(paintTarget(station, self, begun_.region)),
      drawing_(painter_, theme_),
      client_(station.windows().clientRect(self)),
      enabled_(self.enabledFlag()) {
    const std::uint32_t dialog = station.display().profile().dialogColor;
    const std::uint32_t base = baseColour.value_or(
        colourMessage == platform::kWmCtlColorEdit ? theme_.window : dialog);
    textColour_ = theme_.windowText;
    background_ = base;
    textBackground_ = base;
    gdi::GdiObjects* objects = station.gdi();
    gdi::DcState* dc = objects != nullptr ? objects->dc(begun_.dc) : nullptr;
    platform::Hfont font = self.font;
    if (dc != nullptr && colourMessage != 0) {
        // The context is filled with the defaults before the send, so whatever the parent leaves
        // alone reads back unchanged.
        dc->font = self.font;
        dc->textColor = gdi::toColorRef(textColour_);
        dc->bkColor = gdi::toColorRef(base);
        dc->bkMode = platform::kOpaque;
        Window* parent = station.windows().parentOf(self);
        const platform::Hwnd handle = self.handle;
        const platform::LResult answer =
            parent != nullptr
                ? station.router().send(station.caller(), parent->handle, colourMessage,
                                        begun_.dc.value, static_cast<platform::LParam>(handle.value))
                : 0;
        // An answer of 0, or one that names no known brush, keeps the base colour. A hollow brush
        // has no colour and so empties background_.
        if (const gdi::BrushEntry* brush =
                answer != 0 ? objects->brush(platform::Hbrush{static_cast<std::uint32_t>(answer)})
                            : nullptr) {
            background_ = brush->rgb;
        }
        // The context is looked up again because the parent's code ran during the send and the
        // earlier pointer may no longer hold.
        if (gdi::DcState* after = objects->dc(begun_.dc)) {
            textColour_ = gdi::toRgb(after->textColor);
            textBackground_ = after->bkMode == platform::kOpaque
                                  ? std::optional<std::uint32_t>(gdi::toRgb(after->bkColor))
                                  : std::nullopt;
            font = after->font;
        }
    }
    // Resolved last, so that a font the parent selected into the context is the one used.
    font_ = station.realFont(font);
}

ControlPaint::~ControlPaint() {
    station_.painting().end(begun_.dc);
}

void ControlPaint::fillBackground() {
    if (background_) {
        painter_.fill(client_, *background_);
    }
}

gdi::Painter::DrawnText ControlPaint::text(std::u16string_view text, const platform::Rect& box,
                                           std::uint32_t format, std::uint32_t colour,
                                           std::optional<std::uint32_t> fill) {
    gdi::Painter::DrawnText drawn = painter_.drawText(*font_, text, box, format, colour, fill);
    // A fill of 0 is also black, so has_value goes along to tell a black fill from none.
    station_.textDrawn(self_.handle,
                       gdi::TextRecord{box.left, box.top, box.right, box.bottom,
                                       std::u16string(text), format, colour, fill.value_or(0),
                                       fill.has_value(), self_.font.value, drawn.clippedInk,
                                       drawn.ink.left, drawn.ink.top, drawn.ink.right,
                                       drawn.ink.bottom});
    return drawn;
}

}  // namespace sim::ui
