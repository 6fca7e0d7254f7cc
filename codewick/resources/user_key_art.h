#pragma once
// The User page's pictures of the four hardware keys the scan button can be, drawn by formula
// so that the generator that writes the icon files and the tests that read them agree on every
// pixel: 64 x 64, 24-bit colour (0x00RRGGBB), a grey symbol on a light rounded square. The keys
// in order carry a camera, a page, a half-darkened circle and a sun, as printed on the device.
//
// The formulas work in half pixels from the picture's centre, so the symbols are symmetric:
// a pixel x lies at 2x + 1 - 64.
#include <cstdint>

namespace codewick::art {

inline constexpr int kKeyIconSide = 64;
inline constexpr int kKeyCount = 4;

inline constexpr std::uint32_t kKeyBackground = 0xFFFFFF;
inline constexpr std::uint32_t kKeyFace = 0xE4E7EC;
inline constexpr std::uint32_t kKeyRim = 0xA4AAB3;
inline constexpr std::uint32_t kKeySymbol = 0x646A73;

// Half-pixel offsets of a pixel from the centre.
constexpr int keyOffset(int pixel) {
    return 2 * pixel + 1 - kKeyIconSide;
}

constexpr int absolute(int v) {
    return v < 0 ? -v : v;
}

constexpr int squared(int v) {
    return v * v;
}

// A square of half side `half` whose corners are rounded with radius `corner`.
constexpr bool inRoundedSquare(int dx, int dy, int half, int corner) {
    const int ax = absolute(dx);
    const int ay = absolute(dy);
    if (ax > half || ay > half) {
        return false;
    }
    const int straight = half - corner;
    if (ax <= straight || ay <= straight) {
        return true;
    }
    return squared(ax - straight) + squared(ay - straight) <= squared(corner);
}

constexpr bool inRing(int dx, int dy, int inner, int outer) {
    const int d = squared(dx) + squared(dy);
    return d >= squared(inner) && d <= squared(outer);
}

// Key 0: a camera body with its viewfinder hump, a hollow lens and a flash window.
constexpr bool cameraSymbol(int dx, int dy) {
    const bool body = absolute(dx) <= 36 && dy >= -18 && dy <= 26;
    const bool hump = absolute(dx) <= 14 && dy >= -28 && dy < -18;
    const bool lensGap = inRing(dx, dy - 4, 9, 16);
    const bool flash = squared(dx - 26) + squared(dy + 10) <= squared(4);
    return (body && !lensGap && !flash) || hump;
}

// Key 1: a sheet of paper with its top right corner folded over, and four lines of text.
constexpr bool pageSymbol(int dx, int dy) {
    if (absolute(dx) > 26 || absolute(dy) > 36) {
        return false;
    }
    // The fold: the corner beyond the diagonal is cut away, the diagonal itself drawn.
    const int fold = (dx - 10) - (dy + 36);
    if (fold > 4) {
        return false;
    }
    if (fold >= 0 || (dx >= 6 && dx <= 10 && dy <= -20) || (dy >= -24 && dy <= -20 && dx >= 10)) {
        return true;
    }
    const bool outline = absolute(dx) >= 22 || absolute(dy) >= 32;
    const bool line = dx >= -14 && dx <= 14 && dy >= -12 && (dy + 12) % 12 < 4 && dy <= 24;
    return outline || line;
}

// Key 2: a circle whose left half is dark, the contrast sign.
constexpr bool halfCircleSymbol(int dx, int dy) {
    const int d = squared(dx) + squared(dy);
    if (d > squared(38)) {
        return false;
    }
    return d >= squared(33) || dx < 0;
}

// Key 3: a sun, a disc with eight rays.
constexpr bool sunSymbol(int dx, int dy) {
    if (squared(dx) + squared(dy) <= squared(15)) {
        return true;
    }
    const int ax = absolute(dx);
    const int ay = absolute(dy);
    const bool straight = (ax <= 3 && ay >= 23 && ay <= 40) || (ay <= 3 && ax >= 23 && ax <= 40);
    const bool diagonal = absolute(ax - ay) <= 4 && ax >= 17 && ax <= 28;
    return straight || diagonal;
}

constexpr bool keySymbol(int key, int dx, int dy) {
    switch (key) {
        case 0:
            return cameraSymbol(dx, dy);
        case 1:
            return pageSymbol(dx, dy);
        case 2:
            return halfCircleSymbol(dx, dy);
        default:
            return sunSymbol(dx, dy);
    }
}

// The picture of key 0 to 3 at pixel (x, y) of its 64 x 64 square.
constexpr std::uint32_t keyIconPixel(int key, int x, int y) {
    const int dx = keyOffset(x);
    const int dy = keyOffset(y);
    if (!inRoundedSquare(dx, dy, 60, 18)) {
        return kKeyBackground;
    }
    if (!inRoundedSquare(dx, dy, 56, 14)) {
        return kKeyRim;
    }
    return keySymbol(key, dx, dy) ? kKeySymbol : kKeyFace;
}

}  // namespace codewick::art
