/*
 * Draws the lock screen directly into a window context, using one memory context as the source of
 * each copy. open() must succeed before drawPictures(), which saves the context's original bitmap
 * and reads the layout; drawCells() depends on both. close() undoes what was acquired, also after
 * an open() that stopped halfway.
 */
#include "lock/lock_screen.h"

#include "lock/resources/resource.h"
#include "platform/controls.h"
#include "platform/debug.h"
#include "platform/gdi.h"
#include "platform/shell.h"

namespace lock {

namespace {

// Centres 480 visible pixels on the 640 of the background: (640 - 480) / 2 = 80. A 480 x 640
// screen shows columns 80 to 559, a 640 x 480 screen rows 80 to 559.
constexpr std::int32_t kOrientationShift = 80;

constexpr std::uint32_t kFullScreenFlags =
    platform::kShfsHideTaskBar | platform::kShfsHideSipButton | platform::kShfsHideStartIcon;
// Stops the build if a change to the platform constants alters the value handed to the shell.
static_assert(kFullScreenFlags == 0x2A);

}  // namespace

bool LockScreen::open() {
    platform::Windows& windows = system_.windows();
    platform::Gdi& gdi = system_.gdi();
    platform::Debug& debug = system_.debug();
    width_ = windows.getSystemMetrics(platform::kSmCxScreen);
    height_ = windows.getSystemMetrics(platform::kSmCyScreen);
    // A square screen counts as not portrait and is shifted vertically.
    const bool portrait = width_ < height_;
    offX_ = portrait ? kOrientationShift : 0;
    offY_ = portrait ? 0 : kOrientationShift;

    window_ = windows.createWindowEx(0, platform::kStaticClass, u"", platform::kWsVisible, 0, 0,
                                     width_, height_, platform::kNullHwnd, 0, instance_, nullptr);
    if (!window_.valid()) {
        platform::debugPrintf(debug, u"ERROR hWnd is NULL\r\n");
        return false;
    }
    if (!system_.shell().shFullScreen(window_, kFullScreenFlags)) {
        platform::debugPrintf(debug, u"Could not go full screen\r\n");
        return false;
    }
    windowDc_ = gdi.getDC(window_);
    if (!windowDc_.valid()) {
        platform::debugPrintf(debug, u"ERROR hDC is NULL\r\n");
        return false;
    }
    memoryDc_ = gdi.createCompatibleDC(windowDc_);
    if (!memoryDc_.valid()) {
        platform::debugPrintf(debug, u"ERROR hMemDC is NULL\r\n");
        return false;
    }
    // The background is required, unlike the caption, frame and cell, which drawAt skips when they
    // fail to load.
    background_ = gdi.loadBitmap(instance_, IDB_BACKGROUND);
    if (!background_.valid()) {
        platform::debugPrintf(debug, u"ERROR hNewImage is NULL\r\n");
        return false;
    }
    return true;
}

void LockScreen::drawPictures() {
    platform::Gdi& gdi = system_.gdi();
    // This has to be the first selection into the memory context, because only then is the
    // returned bitmap the context's own. Call drawPictures once per open(): a second call would
    // save the frame or caption bitmap instead.
    originalBitmap_ = gdi.selectObject(memoryDc_, background_);
    gdi.bitBlt(windowDc_, 0, 0, width_, height_, memoryDc_, offX_, offY_, platform::kSrcCopy);

    const platform::CustomResource* record = system_.resources().findResource(
        instance_, IDR_UPDATE_SCREEN_LAYOUT, RT_UPDATE_SCREEN_LAYOUT);
    // Without a record the layout stays zero, so the caption and frame are drawn at the
    // background's corner and no cells appear.
    if (record != nullptr) {
        contracts::readUpdateScreenLayout(record->data, &layout_);
    }
    caption_ = gdi.loadBitmap(instance_, IDB_CAPTION);
    drawAt(caption_, layout_.captionX, layout_.captionY);
    frame_ = gdi.loadBitmap(instance_, IDB_FRAME);
    drawAt(frame_, layout_.frameX, layout_.frameY);
}

void LockScreen::drawCells(std::uint32_t status) {
    // Status 0 already shows one cell. With a step count of 5, status 2 gives 3 cells and status 7
    // gives 8, cut to 5.
    std::uint32_t cells = status + 1;
    if (cells > layout_.stepCount) {
        cells = layout_.stepCount;
    }
    platform::Hbitmap cell = system_.gdi().loadBitmap(instance_, IDB_PROGRESS_CELL);
    for (std::uint32_t i = 0; i < cells; ++i) {
        // Cells are spaced by the pitch from left edge to left edge: stepX 100 and pitch 20 put
        // them at 100, 120 and 140.
        drawAt(cell, layout_.stepX + static_cast<std::int32_t>(i) * layout_.stepPitch,
               layout_.stepY);
    }
    deleteBitmap(cell);
}

// The bitmaps go before the memory context, because deselecting them still needs it. Each handle
// is checked first and cleared afterwards, so handles never obtained are skipped and a repeated
// call does nothing.
void LockScreen::close() {
    platform::Gdi& gdi = system_.gdi();
    deleteBitmap(background_);
    deleteBitmap(caption_);
    deleteBitmap(frame_);
    if (memoryDc_.valid()) {
        gdi.deleteDC(memoryDc_);
        memoryDc_ = platform::Hdc{};
    }
    if (windowDc_.valid()) {
        // A context obtained with getDC is released to its window, whereas the one created with
        // createCompatibleDC is deleted.
        gdi.releaseDC(window_, windowDc_);
        windowDc_ = platform::Hdc{};
    }
}

void LockScreen::drawAt(platform::Hbitmap bitmap, std::int32_t x, std::int32_t y) {
    if (!bitmap.valid()) {
        return;
    }
    platform::Gdi& gdi = system_.gdi();
    gdi.selectObject(memoryDc_, bitmap);
    platform::Bitmap info;
    if (gdi.getObject(bitmap, &info) == 0) {
        return;
    }
    // Background coordinates become screen coordinates by subtracting the offset: on a portrait
    // screen x = 100 lands at 100 - 80 = 20. Parts outside the window are clipped.
    gdi.bitBlt(windowDc_, x - offX_, y - offY_, info.bmWidth, info.bmHeight, memoryDc_, 0, 0,
               platform::kSrcCopy);
}

void LockScreen::deselect() {
    // No saved bitmap means that drawPictures has not run, so none of the pictures is selected and
    // there is nothing to undo.
    if (originalBitmap_.valid()) {
        system_.gdi().selectObject(memoryDc_, originalBitmap_);
    }
}

// Takes the handle by reference so that the caller's copy is cleared along with the bitmap.
// Deselecting is done whichever bitmap is selected, so callers need not track it; drawAt selects
// its bitmap afresh each time.
void LockScreen::deleteBitmap(platform::Hbitmap& bitmap) {
    if (!bitmap.valid()) {
        return;
    }
    deselect();
    system_.gdi().deleteObject(bitmap);
    bitmap = platform::Hbitmap{};
}

}  // namespace lock
