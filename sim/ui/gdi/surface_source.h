#pragma once
// How GDI finds the surface of a window: the window manager, which keeps one per window,
// answers for the windows of its machine.
#include "platform/windows.h"
#include "sim/ui/gdi/surface.h"

namespace sim::ui::gdi {

class SurfaceSource {
public:
    virtual ~SurfaceSource() = default;
    // The surface of a live window; null for any other handle.
    virtual Surface* surfaceOf(platform::Hwnd window) = 0;
};

}  // namespace sim::ui::gdi
