#pragma once
// The shell's own pixels, drawn over the windows: on the handheld the task bar across the top
// (the start flag, the title of the window in front, its Done or X button), on the PC the task
// bar along the bottom (the start button and a button for each program window).
#include "sim/ui/gdi/painter.h"
#include "sim/ui/gdi/real_font.h"

namespace sim::ui {

class WindowStation;

class ShellPainter {
public:
    explicit ShellPainter(WindowStation& station) : station_(station) {}

    void paint(gdi::Painter& screen);
    // Title bars and the task bar's title: Tahoma, bold.
    gdi::RealFontPtr captionFont();
    // The start menu's rows: Tahoma of the caption's height, regular.
    gdi::RealFontPtr menuFont();
    // Where the start flag is: a tap there opens the start menu.
    platform::Rect startFlagRect();

private:
    void handheldTaskBar(gdi::Painter& screen);
    void pcTaskBar(gdi::Painter& screen);

    WindowStation& station_;
};

}  // namespace sim::ui
