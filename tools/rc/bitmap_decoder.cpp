/*
 * Reads a resource's bytes from front to back through one reader and describes the bitmap found
 * there: its size, its palette and where its pixel rows lie. Width, height, depth and palette
 * count are checked before anything is computed from them, so the order of the checks matters. The
 * first one that fails ends the decoding with an error made from the entry and a reason. Pixels
 * are not converted, only located within the data.
 */
#include "tools/rc/bitmap_decoder.h"

#include <cstdlib>

#include "tools/rc/byte_reader.h"
#include "tools/rc/res_error.h"

namespace tools::rc {
namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;
// Larger than any screen the kit draws on; keeps every size computation far from overflow.
constexpr std::int32_t kLargestSide = 16384;

bool supportedDepth(std::uint16_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

host::Result<DecodedBitmap> BitmapDecoder::decode(const ResEntry& entry) {
    auto fail = [&](const std::string& reason) { return inResource(entry, "bitmap", reason); };
    ByteReader in(entry.data);
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::int32_t xPerMetre = 0;
    std::int32_t yPerMetre = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t colorsImportant = 0;
    if (!in.u32(headerSize)) {
        return fail("the bitmap header is cut short");
    }
    if (headerSize < kInfoHeaderSize) {
        return fail("header size " + std::to_string(headerSize) + " is not supported");
    }
    if (!in.i32(width) || !in.i32(height) || !in.u16(planes) || !in.u16(bits) ||
        !in.u32(compression) || !in.u32(imageSize) || !in.i32(xPerMetre) || !in.i32(yPerMetre) ||
        !in.u32(colorsUsed) || !in.u32(colorsImportant)) {
        return fail("the bitmap header is cut short");
    }
    // A negative height is valid and means that the rows are stored from the top down. The lower
    // bound also keeps std::abs below defined, because the smallest 32-bit number has no positive
    // counterpart.
    if (width <= 0 || width > kLargestSide || height == 0 || height < -kLargestSide ||
        height > kLargestSide) {
        return fail("size " + std::to_string(width) + " x " + std::to_string(height) +
                    " is not valid");
    }
    if (planes != 1 || !supportedDepth(bits)) {
        return fail(std::to_string(bits) + " bits per pixel in " + std::to_string(planes) +
                    " planes is not supported");
    }
    if (compression != kUncompressed) {
        return fail("compression " + std::to_string(compression) + " is not supported");
    }
    // The depth is known to be supported here, so the shift gives 2, 16 or 256. A colorsUsed of 0
    // stands for this full count.
    const std::uint32_t fullPalette = bits <= 8 ? (1u << bits) : 0;
    if (bits <= 8 && colorsUsed > fullPalette) {
        return fail(std::to_string(colorsUsed) + " palette entries for " + std::to_string(bits) +
                    " bits per pixel");
    }
    // Deeper bitmaps may carry an optional palette, which is skipped.
    const std::uint32_t paletteCount = (bits <= 8 && colorsUsed == 0) ? fullPalette : colorsUsed;
    // The fields read so far take 40 bytes, so a header of 124 leaves 84 to skip before the
    // palette. The minimum size checked above keeps this subtraction from wrapping around.
    if (!in.skip(headerSize - in.offset())) {
        return fail("the bitmap header runs past the end of the resource");
    }
    // Dividing the bytes left avoids the overflow that multiplying the count by 4 could bring; for
    // deeper bitmaps colorsUsed has no other limit.
    if (paletteCount > in.remaining() / 4) {
        return fail("the palette runs past the end of the resource");
    }
    std::vector<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < paletteCount; ++i) {
        std::uint32_t quad = 0;  // blue, green, red, reserved
        if (!in.u32(quad)) {
            return fail("the palette runs past the end of the resource");
        }
        if (bits <= 8) {
            palette.push_back(quad & 0x00FFFFFFu);
        }
    }
    // Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 is
    // 8 words, so 32 bytes hold 30 bytes of colour.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * bits + 31) / 32 * 4;
    const std::uint32_t rows = static_cast<std::uint32_t>(std::abs(height));
    const std::size_t pixelSize = std::size_t{stride} * rows;
    // The need is computed from the size and depth, not taken from the header's imageSize. Extra
    // bytes after the rows are accepted.
    if (in.remaining() < pixelSize) {
        return fail("the pixel rows need " + std::to_string(pixelSize) + " bytes, " +
                    std::to_string(in.remaining()) + " are there");
    }
    DecodedBitmap bitmap;
    bitmap.id = entry.name;
    bitmap.width = width;
    bitmap.height = static_cast<std::int32_t>(rows);
    bitmap.topDown = height < 0;
    bitmap.bitsPerPixel = bits;
    bitmap.stride = stride;
    bitmap.palette = std::move(palette);
    // Nothing has been read since the palette, so this is the start of the first stored row, which
    // is the bottom row of the picture unless topDown is set.
    bitmap.pixelOffset = in.offset();
    bitmap.pixelSize = pixelSize;
    bitmap.dib = entry.data;
    return bitmap;
}

}  // namespace tools::rc
