#pragma once
// The sample's pictures, drawn by formula so that the generator that writes them and the tests
// that read them back agree on every pixel.
#include <array>
#include <cstdint>

namespace sim::ui::sample {

// colour24.bmp: 7 x 5, 24 bits (rows of 21 bytes padded to 24).
inline constexpr int kColourWidth = 7;
inline constexpr int kColourHeight = 5;
constexpr std::uint32_t colourPixel(int x, int y) {
    return static_cast<std::uint32_t>(x * 36) << 16 | static_cast<std::uint32_t>(y * 60) << 8 |
           static_cast<std::uint32_t>(200 - x * y);
}

// palette8.bmp: 5 x 3, 8 bits, a palette of four colours only.
inline constexpr int kPaletteWidth = 5;
inline constexpr int kPaletteHeight = 3;
inline constexpr std::array<std::uint32_t, 4> kPaletteColours{0x000000u, 0xFF0000u, 0x00FF00u,
                                                              0x2040FFu};
constexpr std::uint8_t paletteIndex(int x, int y) {
    return static_cast<std::uint8_t>((x + y) % 4);
}

// topdown8.bmp: 3 x 2, 8 bits, rows stored from the top, a full palette of 256 greys.
inline constexpr int kTopDownWidth = 3;
inline constexpr int kTopDownHeight = 2;
constexpr std::uint32_t greyColour(int index) {
    const auto v = static_cast<std::uint32_t>(index);
    return v << 16 | v << 8 | v;
}
constexpr std::uint8_t topDownIndex(int x, int y) {
    return static_cast<std::uint8_t>(10 + x + 100 * y);
}

// key.ico: 16 x 16 and 32 x 32 images, 24 bits.
constexpr std::uint32_t keyPixel(int side, int x, int y) {
    return (x < side / 2) == (y < side / 2) ? 0xC0C0C0u : 0x404040u;
}

}  // namespace sim::ui::sample
