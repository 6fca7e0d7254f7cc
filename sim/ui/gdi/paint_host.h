#pragma once
// What GDI asks of the window system it draws for: where a window's client area lands (its
// top-level window's pixels, its place there and its clip), the realised font behind a font
// handle, and where the texts drawn on windows are kept. The window station answers for the
// windows of its machine.
#include <optional>

#include "platform/gdi_handles.h"
#include "platform/windows.h"
#include "sim/ui/gdi/draw_target.h"
#include "sim/ui/gdi/real_font.h"
#include "sim/ui/gdi/text_record.h"

namespace sim::ui::gdi {

class PaintHost {
public:
    virtual ~PaintHost() = default;
    // The client area of a live window; nothing for any other handle.
    virtual std::optional<DrawTarget> clientTarget(platform::Hwnd window) = 0;
    // The font behind a handle; the machine's system font for a handle it does not know.
    virtual RealFontPtr realFont(platform::Hfont font) = 0;
    // A text drawn on a window's client area.
    virtual void textDrawn(platform::Hwnd window, const TextRecord& text) = 0;
};

}  // namespace sim::ui::gdi
