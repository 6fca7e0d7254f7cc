#pragma once
// The whole screen of a machine as its display shows it: the desktop, every top-level window on
// screen from the back to the front (the frame the system draws around it, then its pixels at
// its client area), a drop-down list or the start menu a person has open over them all, and the
// shell's task bar; all dark while the display is off.
//
// The picture is kept and made again only when the screen changed since (see
// WindowPainting::changes); asking for it twice in a row composes once.
#include <cstdint>
#include <optional>
#include <string>

#include "sim/ui/gdi/painter.h"
#include "sim/ui/gdi/surface.h"
#include "sim/ui/screen_frames.h"

namespace sim::ui {

class Window;
class WindowStation;

class ScreenComposer {
public:
    explicit ScreenComposer(WindowStation& station) : station_(station) {}

    const gdi::Surface& screen();
    // The change count the picture was made at.
    std::uint64_t composedAt() const { return composedAt_; }
    // Whether anything changed since the picture was last made.
    bool stale() const;
    // The versioned frames the page is sent.
    ScreenFrames& frames() { return frames_; }
    // Takes the screen into the frames when it was composed anew since the last frame was
    // taken, by this call or by anyone else who asked for the picture (a saved screen, a
    // snapshot): the area that changed, or nothing when the frames already show it.
    std::optional<platform::Rect> takeFrame();

private:
    void compose();
    void drawFrame(gdi::Painter& screen, Window& window);
    void placeSurface(const Window& window);
    void place(const gdi::Surface& surface, std::int32_t left, std::int32_t top);
    // The shell's bar, drawn again only when what it shows changed.
    void drawTaskBar();

    WindowStation& station_;
    gdi::Surface screen_;
    std::uint64_t composedAt_ = 0;
    std::uint64_t compositions_ = 0;  // pictures made so far
    std::uint64_t framed_ = 0;        // the picture the newest frame was taken of
    ScreenFrames frames_;
    gdi::Surface taskBar_;
    std::u16string taskBarShows_;
};

}  // namespace sim::ui
