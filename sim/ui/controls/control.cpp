/*
 * Gives the built-in controls what they share. commonMessage takes the messages a control leaves:
 * it keeps the font, hands painting to the control's own paint and passes the rest to the default
 * procedure. tapped and the notifyParent functions carry events outward, to the window manager and
 * the parent. Sending can run the parent's code before it returns, so a caller that still needs
 * the window afterwards must find it again by handle.
 */
#include "sim/ui/controls/control.h"

#include "sim/ui/window_station.h"

namespace sim::ui {

platform::LResult commonMessage(WindowStation& station, Window& self, std::uint32_t message,
                                platform::WParam wParam, platform::LParam lParam) {
    switch (message) {
        case platform::kWmSetFont:
            self.font = platform::Hfont{static_cast<std::uint32_t>(wParam)};
            // lParam is the redraw flag; the font is stored either way.
            if (lParam != 0) {
                station.placement().invalidate(self, false);
            }
            return 0;
        case platform::kWmGetFont:
            return static_cast<platform::LResult>(self.font.value);
        case platform::kWmPaint:
            if (self.control) {
                self.control->paint(station, self);
            } else {
                // With no control behind the window nothing is drawn, but the update must still be
                // marked as done.
                station.painting().validate(self, false);
            }
            return 0;
        default:
            return station.defaults().call(self, message, wParam, lParam);
    }
}

void Control::paint(WindowStation& station, Window& self) const {
    station.painting().validate(self, false);
}

void tapped(WindowStation& station, Window& self, bool takesFocus) {
    WindowManager& windows = station.windows();
    Window& top = windows.topLevelOf(self);
    if (windows.foreground != top.handle) {
        station.placement().activate(top);
    }
    if (takesFocus) {
        if (Window* again = windows.find(self.handle)) {
            bool ok = false;
            station.placement().setFocus(again->threadId, again, &ok);
        }
    }
}

void notifyParent(WindowStation& station, const Window& self, std::uint16_t code) {
    // wParam packs id and code: id 5 with code 0x0300 gives 0x03000005.
    const platform::Hwnd from = self.handle;
    const platform::WParam w = platform::makeWParam(static_cast<std::uint16_t>(self.id), code);
    station.router().send(station.caller(), self.parent, platform::kWmCommand, w,
                          static_cast<platform::LParam>(from.value));
}

platform::LResult notifyParent(WindowStation& station, const Window& self, platform::NmHdr& header,
                               std::int32_t code) {
    // The parent receives the address of the caller's header, so the header must live until the
    // send returns.
    header.hwndFrom = self.handle;
    header.idFrom = self.id;
    header.code = code;
    return station.router().send(station.caller(), self.parent, platform::kWmNotify, self.id,
                                 reinterpret_cast<platform::LParam>(&header));
}

}  // namespace sim::ui
