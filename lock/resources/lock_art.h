#pragma once
// TalvikLock's pictures, drawn by formula so that the generator that writes the bitmaps and the
// tests that read the lock screen back agree on every pixel. All four are 8-bit pictures over
// one palette of 256 colours: blues for the background, greys for the caption panel and the
// frame, greens for the progress cell, ambers for the caption's lettering.
#include <cstdint>

namespace lock::art {

inline constexpr int kBackgroundSide = 640;
inline constexpr int kCellSide = 15;
inline constexpr int kCaptionWidth = 222;
inline constexpr int kCaptionHeight = 37;
inline constexpr int kFrameWidth = 226;
inline constexpr int kFrameHeight = 80;

inline constexpr int kPaletteSize = 256;

// 0x00RRGGBB of each palette index.
constexpr std::uint32_t paletteColour(int index) {
    auto rgb = [](int r, int g, int b) {
        return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
               static_cast<std::uint32_t>(b);
    };
    if (index < 64) {
        return rgb(index / 2, 30 + index * 2, 80 + index * 2);
    }
    if (index < 128) {
        const int v = (index - 64) * 4;
        return rgb(v, v, v);
    }
    if (index < 192) {
        const int k = index - 128;
        return rgb(20 + k, 90 + k * 2, 30 + k);
    }
    const int k = index - 192;
    return rgb(255, 160 + k, 40 + k * 3);
}

constexpr int grey(int level) {
    return 64 + level;
}

// Background, 640 x 640: a gradient from the top down with faint diagonal bands.
constexpr std::uint8_t backgroundIndex(int x, int y) {
    const int band = ((x + y) / 32) % 2 == 0 ? 6 : 0;
    return static_cast<std::uint8_t>(y * 48 / kBackgroundSide + band);
}

// One progress cell, 15 x 15: a green square with a dark rim and a light top-left edge.
constexpr std::uint8_t cellIndex(int x, int y) {
    const int last = kCellSide - 1;
    if (x == 0 || y == 0 || x == last || y == last) {
        return 128 + 8;
    }
    if (x == 1 || y == 1) {
        return 128 + 60;
    }
    return static_cast<std::uint8_t>(128 + 24 + y * 2);
}

// The caption's lettering: "UPDATING" in a 5 x 7 pixel font at three times its size.
inline constexpr int kGlyphColumns = 5;
inline constexpr int kGlyphRows = 7;
inline constexpr int kLetterScale = 3;
inline constexpr int kLetterAdvance = (kGlyphColumns + 1) * kLetterScale;
inline constexpr int kLetterCount = 8;
// Each row's five pixels, the leftmost in bit 4; in the order of the word's letters.
inline constexpr std::uint8_t kLetters[kLetterCount][kGlyphRows] = {
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // U
    {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},  // P
    {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},  // D
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // A
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},  // T
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},  // I
    {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11},  // N
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F},  // G
};
inline constexpr int kWordWidth = kLetterCount * kLetterAdvance - kLetterScale;
inline constexpr int kWordLeft = (kCaptionWidth - kWordWidth) / 2;
inline constexpr int kWordTop = (kCaptionHeight - kGlyphRows * kLetterScale) / 2;

constexpr bool letterPixel(int x, int y) {
    const int dx = x - kWordLeft;
    const int dy = y - kWordTop;
    if (dx < 0 || dy < 0 || dx >= kWordWidth || dy >= kGlyphRows * kLetterScale) {
        return false;
    }
    const int letter = dx / kLetterAdvance;
    const int column = dx % kLetterAdvance / kLetterScale;
    if (column >= kGlyphColumns) {
        return false;
    }
    return (kLetters[letter][dy / kLetterScale] >> (kGlyphColumns - 1 - column) & 1) != 0;
}

// Caption, 222 x 37: amber lettering on a dark panel with a light rim.
constexpr std::uint8_t captionIndex(int x, int y) {
    if (x == 0 || y == 0 || x == kCaptionWidth - 1 || y == kCaptionHeight - 1) {
        return static_cast<std::uint8_t>(grey(44));
    }
    if (letterPixel(x, y)) {
        return 192 + 40;
    }
    return static_cast<std::uint8_t>(grey(8));
}

// The trough inside the frame that the cells fill, in frame coordinates: the twelve cells of
// the layout start 23 pixels right of and 15 below the frame's corner.
inline constexpr int kTroughLeft = 21;
inline constexpr int kTroughTop = 13;
inline constexpr int kTroughRight = 205;  // excluded
inline constexpr int kTroughBottom = 32;  // excluded

// Frame, 226 x 80: a grey panel with a three-pixel rim and a dark trough for the cells.
constexpr std::uint8_t frameIndex(int x, int y) {
    if (x < 3 || y < 3 || x >= kFrameWidth - 3 || y >= kFrameHeight - 3) {
        return static_cast<std::uint8_t>(grey(36));
    }
    const bool inTrough =
        x >= kTroughLeft && x < kTroughRight && y >= kTroughTop && y < kTroughBottom;
    if (!inTrough) {
        return static_cast<std::uint8_t>(grey(14));
    }
    const bool rim =
        x == kTroughLeft || y == kTroughTop || x == kTroughRight - 1 || y == kTroughBottom - 1;
    return static_cast<std::uint8_t>(rim ? grey(40) : grey(3));
}

}  // namespace lock::art
