#pragma once
// Codewick's pictures, drawn by formula so that the generator that writes the files and the
// tests that look at the screen agree on every pixel. All are 24-bit colour (0x00RRGGBB).
//
// The feedback pictures are a white panel with a blue information symbol on the left and the
// words in a 5 x 7 pixel font at three times its size on the right; the logo is a row of bars
// under a blue band; the icon is a blue square holding a white bar pattern.
#include <cstdint>
#include <string_view>

namespace codewick::art {

inline constexpr int kPictureWidth = 211;
inline constexpr int kPictureHeight = 83;
inline constexpr int kLogoWidth = 300;
inline constexpr int kLogoHeight = 60;

inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBlue = 0x1F4E9A;
inline constexpr std::uint32_t kInk = 0x202020;
inline constexpr std::uint32_t kRim = 0x7F8FA8;

inline constexpr std::string_view kGoodReadWords = "Scan OK!";
inline constexpr std::string_view kNoReadWords = "Scan Failed!";

// The leftmost pixel of each row in bit 4.
struct Glyph {
    char letter;
    std::uint8_t rows[7];
};
inline constexpr Glyph kGlyphs[] = {
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'c', {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}},
    {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}}, {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'i', {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}}, {'l', {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}}, {'d', {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F}},
};

constexpr const Glyph* glyphOf(char letter) {
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.letter == letter) {
            return &glyph;
        }
    }
    return nullptr;  // a blank
}

inline constexpr int kScale = 2;
inline constexpr int kAdvance = 6 * kScale;
inline constexpr int kWordsLeft = 78;
inline constexpr int kWordsTop = (kPictureHeight - 7 * kScale) / 2;
inline constexpr int kSymbolX = 40;
inline constexpr int kSymbolY = kPictureHeight / 2;
inline constexpr int kSymbolRadius = 26;

constexpr bool wordPixel(std::string_view words, int x, int y) {
    const int dx = x - kWordsLeft;
    const int dy = y - kWordsTop;
    if (dx < 0 || dy < 0 || dy >= 7 * kScale) {
        return false;
    }
    const auto index = static_cast<std::size_t>(dx / kAdvance);
    const int column = dx % kAdvance / kScale;
    if (index >= words.size() || column >= 5) {
        return false;
    }
    const Glyph* glyph = glyphOf(words[index]);
    return glyph != nullptr && (glyph->rows[dy / kScale] >> (4 - column) & 1) != 0;
}

// The information symbol: a blue disc with a white "i" (a dot over a stem).
constexpr bool inDisc(int x, int y) {
    const int dx = x - kSymbolX;
    const int dy = y - kSymbolY;
    return dx * dx + dy * dy <= kSymbolRadius * kSymbolRadius;
}
constexpr bool inLetterI(int x, int y) {
    const int dx = x - kSymbolX;
    const int dy = y - kSymbolY;
    const bool dot = dx >= -3 && dx <= 3 && dy >= -17 && dy <= -11;
    const bool stem = dx >= -3 && dx <= 3 && dy >= -6 && dy <= 16;
    return dot || stem;
}

constexpr std::uint32_t picturePixel(std::string_view words, int x, int y) {
    if (x == 0 || y == 0 || x == kPictureWidth - 1 || y == kPictureHeight - 1) {
        return kRim;
    }
    if (inDisc(x, y)) {
        return inLetterI(x, y) ? kWhite : kBlue;
    }
    return wordPixel(words, x, y) ? kInk : kWhite;
}

// The logo: a blue band at the top, then bars of varying width as on a barcode.
constexpr std::uint32_t logoPixel(int x, int y) {
    if (y < 12) {
        return kBlue;
    }
    if (y < 16 || y >= kLogoHeight - 4 || x < 20 || x >= kLogoWidth - 20) {
        return kWhite;
    }
    const int bar = (x - 20) / 4;
    return (bar * 7 % 5) < 2 ? kInk : kWhite;
}

// The icon at any side: a blue square with a white bar pattern and a one-pixel dark rim.
constexpr std::uint32_t iconPixel(int side, int x, int y) {
    if (x == 0 || y == 0 || x == side - 1 || y == side - 1) {
        return kInk;
    }
    const int inset = side / 5;
    if (x < inset || x >= side - inset || y < inset || y >= side - inset) {
        return kBlue;
    }
    return ((x - inset) * 8 / side) % 2 == 0 ? kWhite : kBlue;
}

}  // namespace codewick::art
