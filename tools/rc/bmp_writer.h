#pragma once
// Writes bitmap (.bmp) and icon (.ico) files from pixels, for the kit's own artwork: small
// generators draw each picture at its size and the resource scripts name the files they write.
#include <cstdint>
#include <span>
#include <vector>

namespace tools::rc {

// Pixels as 0x00RRGGBB, row by row from the top.
struct Picture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

class BmpWriter {
public:
    // A 24-bit bitmap file, rows stored bottom-up.
    static std::vector<std::uint8_t> bitmap24(const Picture& picture);
    // An 8-bit bitmap file with the palette given (at most 256 entries, stored as the colours
    // used). `indices` runs row by row from the top; `topDown` stores the rows that way too.
    static std::vector<std::uint8_t> bitmap8(std::int32_t width, std::int32_t height,
                                             std::span<const std::uint32_t> palette,
                                             std::span<const std::uint8_t> indices,
                                             bool topDown = false);
    // An icon file holding one 24-bit image per picture (sides up to 256), fully opaque.
    static std::vector<std::uint8_t> icon24(std::span<const Picture> pictures);
};

}  // namespace tools::rc
