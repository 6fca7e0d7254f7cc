#pragma once
// The lock screen's window and its drawing: a full-screen window of the system's static class,
// the background picture shifted by the screen's orientation, the caption and the progress
// frame, and one progress cell per status step. Positions come from the program's screen layout
// record, in the coordinates of the 640 x 640 background.
//
// The window has no message loop: everything is drawn once, straight into it, by the thread
// that made it, and the cells are drawn again on every poll. Every bitmap loaded is deleted
// again (the cell after each round, the others when the screen closes), always after the memory
// context's own bitmap has been selected back, since a selected bitmap cannot be deleted.
#include <cstdint>

#include "contracts/update_screen_layout.h"
#include "platform/system.h"

namespace lock {

class LockScreen {
public:
    LockScreen(platform::System& system, platform::Module instance)
        : system_(system), instance_(instance) {}
    LockScreen(const LockScreen&) = delete;
    LockScreen& operator=(const LockScreen&) = delete;

    // Makes the window, takes the whole screen for it, gets its drawing contexts and loads the
    // background. On a failure writes its debug line and returns false; what was got is given
    // back by close().
    bool open();
    // The background, then the caption and the frame at the layout's places.
    void drawPictures();
    // Cells for a status: status + 1 of them, at most the layout's step count.
    void drawCells(std::uint32_t status);
    // Deletes the bitmaps and the memory context and releases the window's context. The window
    // itself stays until the program ends.
    void close();

private:
    // Copies the whole bitmap with its corner at (x, y) in background coordinates. It stays
    // selected into the memory context.
    void drawAt(platform::Hbitmap bitmap, std::int32_t x, std::int32_t y);
    void deselect();
    void deleteBitmap(platform::Hbitmap& bitmap);

    platform::System& system_;
    platform::Module instance_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    // Where the screen's corner lies on the background: a portrait screen shows its middle
    // columns, any other its middle rows.
    std::int32_t offX_ = 0;
    std::int32_t offY_ = 0;
    platform::Hwnd window_;
    platform::Hdc windowDc_;
    platform::Hdc memoryDc_;
    // What the memory context held before the first picture was selected into it.
    platform::Hbitmap originalBitmap_;
    platform::Hbitmap background_;
    platform::Hbitmap caption_;
    platform::Hbitmap frame_;
    // All zero (no cells) until the layout is read.
    contracts::UpdateScreenLayout layout_{};
};

}  // namespace lock
