/*
 * Converts surfaces to PNG images and back, in memory or by way of a file, using libpng's
 * simplified interface. Both directions pass through a packed buffer of three bytes a pixel, in
 * the order red, green, blue. The file functions wrap the memory ones, and failures come back as
 * results with a message.
 */
#include "sim/ui/gdi/png_codec.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace sim::ui::gdi {
namespace {

// The largest image read back: beyond any screen, and far from overflowing a buffer size.
constexpr png_uint_32 kLargestSide = 4096;

// The top byte of a pixel is dropped: 0x00112233 becomes 11, 22, 33. Rows follow each other
// without padding, which is what the row stride of 0 given to libpng means.
std::vector<std::uint8_t> rgbBytes(const Surface& surface) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(surface.pixels().size() * 3);
    for (std::uint32_t p : surface.pixels()) {
        rgb.push_back(static_cast<std::uint8_t>(p >> 16));
        rgb.push_back(static_cast<std::uint8_t>(p >> 8));
        rgb.push_back(static_cast<std::uint8_t>(p));
    }
    return rgb;
}

png_image imageOf(const Surface& surface) {
    png_image image;
    // libpng needs the structure zeroed, with its version set, before first use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.width());
    image.height = static_cast<png_uint_32>(surface.height());
    image.format = PNG_FORMAT_RGB;
    return image;
}

}  // namespace

host::Result<std::vector<std::uint8_t>> PngCodec::encode(const Surface& surface) {
    if (surface.width() == 0 || surface.height() == 0) {
        return host::fail("an empty surface has no image");
    }
    const std::vector<std::uint8_t> rgb = rgbBytes(surface);
    png_image image = imageOf(surface);
    // Speed before size: screens are encoded as they change. One pass into a buffer as large as
    // the raw pixels and then some (which a screen's picture never outgrows); a second pass
    // only if it did.
    image.flags = PNG_IMAGE_FLAG_FAST;
    // For 640 x 480 this is 921600 + 14400 + 1024 = 937024 bytes.
    std::vector<std::uint8_t> png(rgb.size() + rgb.size() / 64 + 1024);
    png_alloc_size_t size = png.size();
    if (png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) {
        png.resize(size);
        return png;
    }
    // When the buffer was too small, libpng sets size to the bytes needed. A size that still fits
    // means some other error.
    if (size <= png.size()) {
        return host::fail(image.message);
    }
    // Built afresh to drop the first attempt's state, which also clears the flags, so the fast
    // flag is set again.
    image = imageOf(surface);
    image.flags = PNG_IMAGE_FLAG_FAST;
    png.resize(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) {
        return host::fail(image.message);
    }
    png.resize(size);
    return png;
}

host::Result<Surface> PngCodec::decode(std::span<const std::uint8_t> png) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        return host::fail(image.message);
    }
    // Checked before the pixel buffer is allocated, which at 4096 x 4096 takes 50331648 bytes.
    if (image.width == 0 || image.height == 0 || image.width > kLargestSide ||
        image.height > kLargestSide) {
        // Finishing the read would release libpng's state; leaving early has to do it here.
        png_image_free(&image);
        return host::fail("image size out of range");
    }
    // Makes libpng convert whatever the image holds to 8-bit RGB. It must be set before
    // PNG_IMAGE_SIZE, which depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // Transparent parts are blended onto black, as the output has no alpha.
    png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr)) {
        return host::fail(image.message);
    }
    Surface surface;
    surface.resize(static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height));
    std::size_t at = 0;
    for (std::int32_t y = 0; y < surface.height(); ++y) {
        for (std::int32_t x = 0; x < surface.width(); ++x, at += 3) {
            surface.setPixel(
                x, y, std::uint32_t{rgb[at]} << 16 | std::uint32_t{rgb[at + 1]} << 8 | rgb[at + 2]);
        }
    }
    return surface;
}

host::Result<void> PngCodec::writeFile(const Surface& surface, const std::string& path) {
    // Encoded before the file is opened, so a failed encoding does not truncate an existing file.
    const auto png = encode(surface);
    if (!png) {
        return png.failure();
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()),
              static_cast<std::streamsize>(png->size()));
    // A failed open or write leaves the stream in a failed state, so this one test covers both as
    // well as the flush.
    if (!out.flush()) {
        return host::fail(path + ": cannot be written");
    }
    return {};
}

host::Result<Surface> PngCodec::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return host::fail(path + ": cannot be opened");
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
    return decode(png);
}

}  // namespace sim::ui::gdi
