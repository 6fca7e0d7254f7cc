#pragma once
// Drawing: window and memory drawing contexts, bitmaps (from resources or made to measure),
// selection, bit-block and stretched copies, brushes, text colour and background mode.
//
// Semantics are the platform's. A window's context draws into that window's client area; a
// memory context draws into the bitmap selected into it, which starts as a 1 x 1 monochrome
// stock bitmap (so a bitmap made "compatible" with a fresh memory context is monochrome, as on
// the platform). A bitmap can be selected into one context at a time, and a bitmap or brush
// still selected into a context cannot be deleted. Copies are clipped to the destination; source
// pixels outside the source leave the destination as it was. Failing calls leave their reason
// as the thread's last error. Fonts are made by the window service (Windows::createFontIndirect)
// and only selected here.
#include <cstdint>

#include "platform/gdi_handles.h"
#include "platform/handle.h"
#include "platform/resources.h"
#include "platform/windows.h"

namespace platform {

// A colour as the platform writes it: 0x00BBGGRR.
using ColorRef = std::uint32_t;

constexpr ColorRef rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<ColorRef>(red) | static_cast<ColorRef>(green) << 8 |
           static_cast<ColorRef>(blue) << 16;
}
constexpr std::uint8_t getRValue(ColorRef c) {
    return static_cast<std::uint8_t>(c);
}
constexpr std::uint8_t getGValue(ColorRef c) {
    return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t getBValue(ColorRef c) {
    return static_cast<std::uint8_t>(c >> 16);
}

inline constexpr ColorRef kClrInvalid = 0xFFFFFFFFu;

// Raster operations of bitBlt and stretchBlt.
inline constexpr std::uint32_t kSrcCopy = 0x00CC0020;
inline constexpr std::uint32_t kSrcPaint = 0x00EE0086;
inline constexpr std::uint32_t kSrcAnd = 0x008800C6;
inline constexpr std::uint32_t kSrcInvert = 0x00660046;
inline constexpr std::uint32_t kSrcErase = 0x00440328;
inline constexpr std::uint32_t kNotSrcCopy = 0x00330008;
inline constexpr std::uint32_t kDstInvert = 0x00550009;
inline constexpr std::uint32_t kPatCopy = 0x00F00021;
inline constexpr std::uint32_t kBlackness = 0x00000042;
inline constexpr std::uint32_t kWhiteness = 0x00FF0062;

// Background modes.
inline constexpr int kTransparent = 1;
inline constexpr int kOpaque = 2;

// Stock brushes of getStockBrush. The hollow brush paints nothing.
inline constexpr int kWhiteBrush = 0;
inline constexpr int kLtGrayBrush = 1;
inline constexpr int kGrayBrush = 2;
inline constexpr int kDkGrayBrush = 3;
inline constexpr int kBlackBrush = 4;
inline constexpr int kNullBrush = 5;
inline constexpr int kHollowBrush = kNullBrush;

// drawText formats.
inline constexpr std::uint32_t kDtLeft = 0x0000;
inline constexpr std::uint32_t kDtCenter = 0x0001;
inline constexpr std::uint32_t kDtRight = 0x0002;
inline constexpr std::uint32_t kDtVCenter = 0x0004;
inline constexpr std::uint32_t kDtBottom = 0x0008;
inline constexpr std::uint32_t kDtWordBreak = 0x0010;
inline constexpr std::uint32_t kDtSingleLine = 0x0020;
inline constexpr std::uint32_t kDtExpandTabs = 0x0040;
inline constexpr std::uint32_t kDtNoClip = 0x0100;
// Measures instead of drawing: the rectangle's right and bottom are set to the text's extent.
inline constexpr std::uint32_t kDtCalcRect = 0x0400;
inline constexpr std::uint32_t kDtNoPrefix = 0x0800;
// A line too wide for the rectangle ends in "..." where it is cut.
inline constexpr std::uint32_t kDtEndEllipsis = 0x8000;
// "&" marks are taken out without underlining what follows them.
inline constexpr std::uint32_t kDtHidePrefix = 0x00100000;

// What getObject reports of a bitmap. Rows are padded to 4 bytes; the bits are not exposed.
struct Bitmap {
    std::int32_t bmType = 0;
    std::int32_t bmWidth = 0;
    std::int32_t bmHeight = 0;
    std::int32_t bmWidthBytes = 0;
    std::uint16_t bmPlanes = 0;
    std::uint16_t bmBitsPixel = 0;
    void* bmBits = nullptr;
};

class Gdi {
public:
    virtual ~Gdi() = default;

    // --- Drawing contexts ---
    // The context of a window's client area (a null window: the whole screen); null on failure.
    virtual Hdc getDC(Hwnd window) = 0;
    // 1 when released, 0 when `dc` is not a context of that window got with getDC.
    virtual int releaseDC(Hwnd window, Hdc dc) = 0;
    // A memory context like `dc` (null: like the screen), with the stock bitmap selected.
    virtual Hdc createCompatibleDC(Hdc dc) = 0;
    // Memory contexts only; what was selected into it is free to select elsewhere again.
    virtual bool deleteDC(Hdc dc) = 0;

    // --- Bitmaps ---
    // A bitmap of the module's resources, at its own depth (8-bit palette or 24-bit colour).
    virtual Hbitmap loadBitmap(Module module, NameOrId id) = 0;
    // A bitmap of the depth of what `dc` draws into: the screen's 24 bits for a window, the
    // selected bitmap's depth for a memory context. 0 x 0 gives the stock bitmap.
    virtual Hbitmap createCompatibleBitmap(Hdc dc, std::int32_t width, std::int32_t height) = 0;
    // Fills `info`; returns the bytes filled (sizeof(Bitmap)), 0 on failure.
    virtual int getObject(Hbitmap bitmap, Bitmap* info) = 0;
    virtual bool deleteObject(Hbitmap bitmap) = 0;

    // --- Brushes ---
    virtual Hbrush getStockBrush(int index) = 0;
    virtual Hbrush createSolidBrush(ColorRef color) = 0;
    // Deleting a stock brush does nothing and succeeds.
    virtual bool deleteObject(Hbrush brush) = 0;

    // --- Selection: each returns what was selected before, null on failure. ---
    // Memory contexts only.
    virtual Hbitmap selectObject(Hdc dc, Hbitmap bitmap) = 0;
    virtual Hbrush selectObject(Hdc dc, Hbrush brush) = 0;
    virtual Hfont selectObject(Hdc dc, Hfont font) = 0;

    // --- Copies and fills ---
    virtual bool bitBlt(Hdc destination, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height, Hdc source, std::int32_t sourceX, std::int32_t sourceY,
                        std::uint32_t rop) = 0;
    // Nearest-pixel scaling of the source rectangle onto the destination rectangle; sizes must
    // not be negative.
    virtual bool stretchBlt(Hdc destination, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, Hdc source, std::int32_t sourceX,
                            std::int32_t sourceY, std::int32_t sourceWidth,
                            std::int32_t sourceHeight, std::uint32_t rop) = 0;
    // Right and bottom edges excluded; the hollow brush paints nothing. Nonzero on success.
    virtual int fillRect(Hdc dc, const Rect& rect, Hbrush brush) = 0;

    // --- Text ---
    // Each returns the former value (kClrInvalid, or 0 for the mode, on failure).
    virtual ColorRef setTextColor(Hdc dc, ColorRef color) = 0;
    virtual ColorRef getTextColor(Hdc dc) = 0;
    virtual ColorRef setBkColor(Hdc dc, ColorRef color) = 0;
    virtual int setBkMode(Hdc dc, int mode) = 0;
    virtual int getBkMode(Hdc dc) = 0;
    // Draws `count` characters (-1: up to the terminator) in `rect` with the context's font,
    // text colour and background mode; returns the height of the text, 0 on failure.
    virtual int drawText(Hdc dc, const char16_t* text, int count, Rect* rect,
                         std::uint32_t format) = 0;
};

}  // namespace platform
