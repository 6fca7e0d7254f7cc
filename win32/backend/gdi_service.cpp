/*
 * Passes drawing requests to GDI, converting the platform's 32-bit handles on the way in and the
 * results on the way out. The calls that can draw into a window (bitBlt, stretchBlt, fillRect and
 * drawText) finish with showOnScreen, which makes the result visible before they return. Only
 * loadBitmap needs the module table, to find the library that holds the picture. Contexts and
 * objects stay the caller's to release: getDC pairs with releaseDC, createCompatibleDC with
 * deleteDC, and created bitmaps and brushes with deleteObject once they are no longer selected.
 */
#include "win32/backend/gdi_service.h"

#include <windows.h>

#include "win32/backend/handles.h"
#include "win32/backend/wide_text.h"

namespace win32 {

static_assert(sizeof(RECT) == sizeof(platform::Rect));

namespace {

RECT nativeRect(const platform::Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The handheld draws straight into the screen: what a program draws into a window's context is
// on the screen when the call returns, message loop or none. A desktop may hold back what a
// thread that never waits for messages drew (Wine shows it only when that thread next draws, or
// waits for messages), so after drawing into a window the thread's batch of drawing calls is
// flushed and the thread looks at its queue without waiting, which puts the drawing on the
// screen; no message is taken. A memory context belongs
// to no window.
void showOnScreen(HDC dc) {
    // WindowFromDC gives null for a memory context, so drawing that is composed off screen pays
    // for neither the flush nor the queue check.
    if (WindowFromDC(dc) != nullptr) {
        GdiFlush();
        MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
    }
}

}  // namespace

platform::Hdc GdiService::getDC(platform::Hwnd window) {
    return hdc(GetDC(native(window)));
}

int GdiService::releaseDC(platform::Hwnd window, platform::Hdc dc) {
    return ReleaseDC(native(window), native(dc));
}

platform::Hdc GdiService::createCompatibleDC(platform::Hdc dc) {
    return hdc(CreateCompatibleDC(native(dc)));
}

bool GdiService::deleteDC(platform::Hdc dc) {
    return DeleteDC(native(dc)) != FALSE;
}

platform::Hbitmap GdiService::loadBitmap(platform::Module module, platform::NameOrId id) {
    // A module's platform value is not its load address, so it cannot go through the handle
    // conversions and is looked up in the table.
    const HMODULE library = modules_.native(module);
    if (library == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return {};
    }
    // Kept in a local so that the name lasts until LoadImageW has returned.
    const ResourceName name(id);
    // Width and height of 0 without LR_DEFAULTSIZE mean the picture's own size. The caller owns
    // the bitmap.
    return hbitmap(LoadImageW(library, name.get(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

// The format follows what dc has selected. A fresh memory context holds a one-bit bitmap, so
// passing one here yields a monochrome bitmap; pass the window's context for a colour one.
platform::Hbitmap GdiService::createCompatibleBitmap(platform::Hdc dc, std::int32_t width,
                                                     std::int32_t height) {
    return hbitmap(CreateCompatibleBitmap(native(dc), width, height));
}

int GdiService::getObject(platform::Hbitmap bitmap, platform::Bitmap* info) {
    BITMAP bm{};
    // GetObjectW returns the number of bytes it stored, so any other size means that the handle is
    // not a usable bitmap. On success the method returns the size of the platform's structure,
    // which need not equal the native one.
    if (info == nullptr || GetObjectW(native(bitmap), sizeof bm, &bm) != sizeof bm) {
        return 0;
    }
    info->bmType = bm.bmType;
    info->bmWidth = bm.bmWidth;
    info->bmHeight = bm.bmHeight;
    info->bmWidthBytes = bm.bmWidthBytes;
    info->bmPlanes = bm.bmPlanes;
    info->bmBitsPixel = bm.bmBitsPixel;
    // A section's pixel address is not handed on, so callers cannot reach the pixels through this
    // structure.
    info->bmBits = nullptr;
    return sizeof(platform::Bitmap);
}

bool GdiService::deleteObject(platform::Hbitmap bitmap) {
    return DeleteObject(native(bitmap)) != FALSE;
}

platform::Hbrush GdiService::getStockBrush(int index) {
    // GetStockObject also serves pens, fonts and a palette under other indexes. The range check
    // keeps those from being returned as a brush.
    if (index < platform::kWhiteBrush || index > platform::kNullBrush) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    return hbrush(GetStockObject(index));
}

platform::Hbrush GdiService::createSolidBrush(platform::ColorRef color) {
    return hbrush(CreateSolidBrush(color));
}

bool GdiService::deleteObject(platform::Hbrush brush) {
    return DeleteObject(native(brush)) != FALSE;
}

// Returns the bitmap that was selected before. The caller selects it back before deleting its own,
// and a bitmap can be selected into only one memory context at a time.
platform::Hbitmap GdiService::selectObject(platform::Hdc dc, platform::Hbitmap bitmap) {
    return hbitmap(SelectObject(native(dc), native(bitmap)));
}

platform::Hbrush GdiService::selectObject(platform::Hdc dc, platform::Hbrush brush) {
    return hbrush(SelectObject(native(dc), native(brush)));
}

platform::Hfont GdiService::selectObject(platform::Hdc dc, platform::Hfont font) {
    return hfont(SelectObject(native(dc), native(font)));
}

bool GdiService::bitBlt(platform::Hdc destination, std::int32_t x, std::int32_t y,
                        std::int32_t width, std::int32_t height, platform::Hdc source,
                        std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop) {
    const bool ok = BitBlt(native(destination), x, y, width, height, native(source), sourceX,
                           sourceY, rop) != FALSE;
    showOnScreen(native(destination));
    return ok;
}

bool GdiService::stretchBlt(platform::Hdc destination, std::int32_t x, std::int32_t y,
                            std::int32_t width, std::int32_t height, platform::Hdc source,
                            std::int32_t sourceX, std::int32_t sourceY, std::int32_t sourceWidth,
                            std::int32_t sourceHeight, std::uint32_t rop) {
    // StretchBlt takes a size of opposite sign as a request to mirror the picture. Such sizes are
    // refused here before anything is drawn.
    if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // The mode belongs to the destination context and a new context's default merges dropped
    // pixels with AND, so it is set for this copy and put back afterwards. A result of 0 means
    // that setting it failed, which leaves nothing to restore.
    const int mode = SetStretchBltMode(native(destination), COLORONCOLOR);
    const bool ok = StretchBlt(native(destination), x, y, width, height, native(source), sourceX,
                               sourceY, sourceWidth, sourceHeight, rop) != FALSE;
    showOnScreen(native(destination));
    if (mode != 0) {
        SetStretchBltMode(native(destination), mode);
    }
    return ok;
}

// The right and bottom edges are not filled: a rectangle from 0 to 10 covers pixels 0 to 9.
int GdiService::fillRect(platform::Hdc dc, const platform::Rect& rect, platform::Hbrush brush) {
    const RECT r = nativeRect(rect);
    const int done = FillRect(native(dc), &r, native(brush));
    showOnScreen(native(dc));
    return done;
}

platform::ColorRef GdiService::setTextColor(platform::Hdc dc, platform::ColorRef color) {
    return SetTextColor(native(dc), color);
}

platform::ColorRef GdiService::getTextColor(platform::Hdc dc) {
    return GetTextColor(native(dc));
}

platform::ColorRef GdiService::setBkColor(platform::Hdc dc, platform::ColorRef color) {
    return SetBkColor(native(dc), color);
}

// Returns the previous mode, or 0 on failure, so a caller can restore the context after drawing.
int GdiService::setBkMode(platform::Hdc dc, int mode) {
    return SetBkMode(native(dc), mode);
}

int GdiService::getBkMode(platform::Hdc dc) {
    return GetBkMode(native(dc));
}

int GdiService::drawText(platform::Hdc dc, const char16_t* text, int count, platform::Rect* rect,
                         std::uint32_t format) {
    if (rect == nullptr || text == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // DrawTextW works on a copy that is written back at the end. With DT_CALCRECT this is how the
    // caller receives the measured rectangle.
    RECT r = nativeRect(*rect);
    const int height = DrawTextW(native(dc), wide(text), count, &r, format);
    // Measuring draws nothing, so there is nothing to bring to the screen.
    if ((format & DT_CALCRECT) == 0) {
        showOnScreen(native(dc));
    }
    *rect = {r.left, r.top, r.right, r.bottom};
    return height;
}

}  // namespace win32
