/*
 * Builds complete BMP and ICO files in memory, byte by byte, so the result does not depend on
 * struct padding or the host's byte order. Bitmaps are a file header, an info header, a palette if
 * there is one, and padded rows; icons reuse the info header and the 24-bit rows behind a
 * directory of their own. Sizes and offsets are worked out ahead of the data they describe,
 * because the headers come first. Callers must supply width * height pixels from the top row down,
 * as the count is not checked.
 */
#include "tools/rc/bmp_writer.h"

namespace tools::rc {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

// Low byte first: 0x1234 is written as 34 12. Bits above the lowest 16 are dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Bytes in one row, rounded up to a multiple of 4: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32
// is 3 words, so 12 bytes.
std::uint32_t strideOf(std::int32_t width, std::uint32_t bits) {
    return (static_cast<std::uint32_t>(width) * bits + 31) / 32 * 4;
}

// The height may be negative for a top-down bitmap; the cast to unsigned keeps its bit pattern.
// The fields add up to the 40 bytes of kInfoHeaderSize, which the pixel offsets rely on.
void infoHeader(std::vector<std::uint8_t>& out, std::int32_t width, std::int32_t height,
                std::uint32_t bits, std::uint32_t imageSize, std::uint32_t colours) {
    put32(out, kInfoHeaderSize);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, bits);
    put32(out, 0);  // uncompressed
    put32(out, imageSize);
    put32(out, 2835);  // 72 dots per inch
    put32(out, 2835);
    put32(out, colours);
    put32(out, 0);
}

// Two letters and three 32-bit fields make up the 14 bytes of kFileHeaderSize.
void fileHeader(std::vector<std::uint8_t>& out, std::uint32_t fileSize, std::uint32_t pixelsAt) {
    out.push_back('B');
    out.push_back('M');
    put32(out, fileSize);
    put32(out, 0);
    put32(out, pixelsAt);
}

// The colour rows of a 24-bit picture, bottom-up, each padded to 4 bytes.
void rows24(std::vector<std::uint8_t>& out, const Picture& picture) {
    const std::uint32_t stride = strideOf(picture.width, 24);
    for (std::int32_t y = picture.height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (std::int32_t x = 0; x < picture.width; ++x) {
            const std::uint32_t rgb =
                picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            out.push_back(static_cast<std::uint8_t>(rgb));
            out.push_back(static_cast<std::uint8_t>(rgb >> 8));
            out.push_back(static_cast<std::uint8_t>(rgb >> 16));
        }
        // The padding is measured from the start of the row, not from the whole vector, whose 54
        // bytes of headers in a bitmap are no multiple of 4.
        out.resize(start + stride, 0);
    }
}

}  // namespace

std::vector<std::uint8_t> BmpWriter::bitmap24(const Picture& picture) {
    // A 32 x 32 picture has rows of 96 bytes, so 3072 bytes of pixels and a file of 14 + 40 + 3072
    // = 3126.
    const std::uint32_t imageSize = strideOf(picture.width, 24) * picture.height;
    const std::uint32_t pixelsAt = kFileHeaderSize + kInfoHeaderSize;
    std::vector<std::uint8_t> out;
    fileHeader(out, pixelsAt + imageSize, pixelsAt);
    infoHeader(out, picture.width, picture.height, 24, imageSize, 0);
    rows24(out, picture);
    return out;
}

std::vector<std::uint8_t> BmpWriter::bitmap8(std::int32_t width, std::int32_t height,
                                             std::span<const std::uint32_t> palette,
                                             std::span<const std::uint8_t> indices, bool topDown) {
    const std::uint32_t stride = strideOf(width, 8);
    const std::uint32_t imageSize = stride * height;
    const auto colours = static_cast<std::uint32_t>(palette.size());
    // Each palette entry takes 4 bytes, so with 256 colours the pixels begin at 14 + 40 + 1024 =
    // 1078.
    const std::uint32_t pixelsAt = kFileHeaderSize + kInfoHeaderSize + 4 * colours;
    std::vector<std::uint8_t> out;
    fileHeader(out, pixelsAt + imageSize, pixelsAt);
    infoHeader(out, width, topDown ? -height : height, 8, imageSize, colours);
    for (std::uint32_t rgb : palette) {
        put32(out, rgb & 0x00FFFFFFu);  // blue, green, red, reserved
    }
    for (std::int32_t row = 0; row < height; ++row) {
        // `indices` starts with the top row in both cases; `topDown` changes only the order of
        // writing and the sign of the height. Bottom-up with a height of 3, the file's rows take
        // picture rows 2, 1 and 0.
        const std::int32_t y = topDown ? row : height - 1 - row;
        const std::size_t start = out.size();
        const auto from = indices.begin() + static_cast<std::ptrdiff_t>(y) * width;
        out.insert(out.end(), from, from + width);
        out.resize(start + stride, 0);
    }
    return out;
}

// The images are encoded on their own first, because the directory in front of them has to state
// the length and position of each.
std::vector<std::uint8_t> BmpWriter::icon24(std::span<const Picture> pictures) {
    std::vector<std::vector<std::uint8_t>> images;
    for (const Picture& picture : pictures) {
        const std::uint32_t colourSize = strideOf(picture.width, 24) * picture.height;
        // The mask has one bit per pixel and the same 4-byte padding: a 32 x 32 picture needs 4
        // bytes a row, 128 in all.
        const std::uint32_t maskSize = strideOf(picture.width, 1) * picture.height;
        std::vector<std::uint8_t> image;
        // An icon image is a DIB of twice the height: the colour rows, then the mask rows.
        infoHeader(image, picture.width, 2 * picture.height, 24, colourSize + maskSize, 0);
        rows24(image, picture);
        image.resize(image.size() + maskSize, 0);  // all opaque
        images.push_back(std::move(image));
    }
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1);  // icon
    put16(out, static_cast<std::uint32_t>(images.size()));
    // The directory is 6 bytes plus 16 for each entry, so with two images the first one starts at
    // byte 38.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // A side has a single byte here, so pictures must be 1 to 256 pixels wide and high. The
        // height is the picture's own, not the doubled one of the image's info header.
        out.push_back(static_cast<std::uint8_t>(pictures[i].width));  // 256 is stored as 0
        out.push_back(static_cast<std::uint8_t>(pictures[i].height));
        out.push_back(0);
        out.push_back(0);
        put16(out, 1);
        put16(out, 24);
        put32(out, static_cast<std::uint32_t>(images[i].size()));
        put32(out, offset);
        // The running sum holds because the last loop writes the images in this same order with
        // nothing between them.
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) {
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

}  // namespace tools::rc
