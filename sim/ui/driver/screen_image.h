#pragma once
// The whole screen of a machine as one picture: the desktop, then every top-level window on
// screen from the back to the front, each with its children. A window that has a surface shows
// its pixels at its client area's place; one without is drawn as a plain frame (its text is in
// the snapshot, not in the picture). Call it from the driver between runs.
#include <string>

#include "sim/ui/gdi/surface.h"

namespace sim::ui {

class Window;
class WindowStation;

class ScreenImage {
public:
    static constexpr std::uint32_t kDesktop = 0x404040;
    static constexpr std::uint32_t kWindowFill = 0xFFFFFF;
    static constexpr std::uint32_t kWindowFrame = 0x000000;
    static constexpr std::uint32_t kControlFrame = 0x808080;

    explicit ScreenImage(WindowStation& station) : station_(station) {}

    gdi::Surface compose() const;
    bool writePng(const std::string& path, std::string& error) const;

private:
    void draw(gdi::Surface& screen, const Window& window, bool topLevel) const;

    WindowStation& station_;
};

}  // namespace sim::ui
