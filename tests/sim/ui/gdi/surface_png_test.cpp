// A surface written as PNG reads back pixel for pixel; damaged PNG bytes are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>


#include "sim/ui/gdi/png_codec.h"
#include "sim/ui/gdi/surface.h"
#include "tests/support/temp_folder.h"

namespace sim::ui::gdi {
namespace {

// Every channel takes many values, so a swapped or dropped channel shows.
Surface pattern() {
    // The size keeps two of the products within a byte: x * 7 reaches 36 * 7 = 252 and y * 11
    // reaches 22 * 11 = 242. Only x * y, up to 792, has to be masked, or it would spill into the
    // green byte.
    Surface surface(37, 23);
    for (std::int32_t y = 0; y < surface.height(); ++y) {
        for (std::int32_t x = 0; x < surface.width(); ++x) {
            surface.setPixel(x, y,
                             static_cast<std::uint32_t>(x * 7) << 16 |
                                 static_cast<std::uint32_t>(y * 11) << 8 |
                                 static_cast<std::uint32_t>((x * y) & 0xFF));
        }
    }
    return surface;
}

TEST(SurfacePng, RoundTripInMemoryKeepsEveryPixel) {
    const Surface original = pattern();
    const auto png = PngCodec::encode(original);
    // Encoding and decoding give either a value or an error text, so the result is tested before
    // it is dereferenced.
    ASSERT_TRUE(png) << png.error();
    const auto back = PngCodec::decode(*png);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->width(), original.width());
    EXPECT_EQ(back->height(), original.height());
    // Given both ends of both ranges, std::equal also fails when the pixel counts differ.
    EXPECT_TRUE(std::equal(back->pixels().begin(), back->pixels().end(), original.pixels().begin(),
                           original.pixels().end()));
}

TEST(SurfacePng, RoundTripThroughAFile) {
    const Surface original = pattern();
    const talvik::testing::TempFolder folder("png");
    const std::string path = (folder / "surface.png").string();
    const auto written = PngCodec::writeFile(original, path);
    ASSERT_TRUE(written) << written.error();
    const auto back = PngCodec::readFile(path);
    // Removed before the assertions, so a failed read does not leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(back) << back.error();
    EXPECT_TRUE(std::equal(back->pixels().begin(), back->pixels().end(), original.pixels().begin(),
                           original.pixels().end()));
}

TEST(SurfacePng, DamagedBytesAreRefused) {
    const auto encoded = PngCodec::encode(pattern());
    ASSERT_TRUE(encoded);
    const std::vector<std::uint8_t>& png = *encoded;
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {},
        {png.begin(), png.begin() + 8},               // the signature only
        {png.begin(), png.begin() + png.size() / 2},  // image data cut
        {'n', 'o', 't', ' ', 'p', 'n', 'g'},
    };
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        const auto back = PngCodec::decode(damaged[i]);
        ASSERT_FALSE(back);
        // A refusal has to say why; an empty message fails.
        EXPECT_FALSE(back.error().empty());
    }
}

TEST(SurfacePng, EmptySurfaceHasNoImage) {
    const auto png = PngCodec::encode(Surface());
    ASSERT_FALSE(png);
    // The message is compared word for word, so rewording it in the codec means changing this line
    // as well.
    EXPECT_EQ(png.error(), "an empty surface has no image");
}

}  // namespace
}  // namespace sim::ui::gdi
