// Bitmap and icon statics are painted from their resources: the bitmap's pixels, the icon image
// nearest the control's size with its mask, and nothing from an image that cannot be read.
#include <gtest/gtest.h>

#include <vector>

#include "sim/ui/gdi/resource_painter.h"
#include "sim/ui/gdi/surface.h"
#include "tests/sim/ui/sample/resource.h"
#include "tests/sim/ui/sample/sample_art.h"
#include "tests/sim/ui/sample/sample_resources.h"

namespace sim::ui::gdi {
namespace {

namespace art = sim::ui::sample;

// Paints the sample resources onto small surfaces and compares the result with the art functions
// that define the samples, or with bytes written out in the test. keyIcon() supplies the icon,
// which holds a 16 and a 32 pixel image; pickImage() chooses between its images and drawIcon()
// paints one, returning false when the data cannot be used. Surfaces start white unless given a
// colour, so a white pixel outside the image stands for one that was left alone.
const platform::IconResource& keyIcon() {
    return sample::kSampleResources.icons[0];
}

TEST(ResourcePainter, BitmapLandsAtItsPlace) {
    Surface surface(6, 5);
    const platform::BitmapResource* topDown = nullptr;
    for (const auto& b : sample::kSampleResources.bitmaps) {
        // The loop has no early exit, so a match is carried along to the end. topDown stays null
        // if no bitmap has this id, which the assertion catches before it is used.
        topDown = platform::sameName(b.id, std::uint16_t{IDB_TOP_DOWN}) ? &b : topDown;
    }
    ASSERT_NE(topDown, nullptr);
    ResourcePainter::drawBitmap(surface, *topDown, 4, 1);  // one column falls off the edge
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Drawn at (4, 1), the bitmap is two rows high and has two of its columns on the
            // 6-pixel surface: columns 4 and 5, rows 1 and 2.
            const bool inside = x >= 4 && y >= 1 && y < 3;
            EXPECT_EQ(surface.pixel(x, y),
                      inside ? art::greyColour(art::topDownIndex(x - 4, y - 1)) : Surface::kWhite)
                << x << "," << y;
        }
    }
}

TEST(ResourcePainter, PicksTheImageNearestInSize) {
    struct Case {
        int width, height, side;
    };
    // For 21 x 20 the 16 pixel image is 5 off in width and the 32 pixel one 11, so 16 wins; sizes
    // beyond either end get the nearest end.
    const Case cases[] = {{21, 20, 16}, {64, 64, 32}, {32, 32, 32}, {8, 8, 16}};
    for (const Case& c : cases) {
        const platform::IconImage* image = ResourcePainter::pickImage(keyIcon(), c.width, c.height);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, c.side) << c.width << " x " << c.height;
    }
}

TEST(ResourcePainter, IconImageWithItsMask) {
    Surface surface(40, 40);
    const platform::IconImage* image = ResourcePainter::pickImage(keyIcon(), 32, 32);
    ASSERT_TRUE(ResourcePainter::drawIcon(surface, *image, 2, 3));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(surface.pixel(x + 2, y + 3), art::keyPixel(32, x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(surface.pixel(1, 3), Surface::kWhite);
    EXPECT_EQ(surface.pixel(34, 3), Surface::kWhite);

    // A 2 x 2 image whose top-left pixel is masked out.
    std::vector<std::uint8_t> dib = {40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 24, 0};
    // The first 16 of the 40 header bytes are given and the rest are zero. The height among them
    // is 4 for a 2-pixel image because colour rows and mask rows are counted together.
    dib.resize(40, 0);
    const std::uint8_t rows[] = {
        1,    2, 3, 4,  5,    6,  0, 0,  // bottom row: two pixels, padded
        7,    8, 9, 10, 11,   12, 0, 0,  // top row
        0x00, 0, 0, 0,  0x80, 0,  0, 0,  // mask rows, bottom then top: top-left transparent
    };
    dib.insert(dib.end(), std::begin(rows), std::end(rows));
    const platform::IconImage masked{.id = 1, .width = 2, .height = 2, .bitCount = 24, .data = dib};
    Surface small(2, 2, 0x111111);
    ASSERT_TRUE(ResourcePainter::drawIcon(small, masked, 0, 0));
    EXPECT_EQ(small.pixel(0, 0), 0x111111u);
    // Bytes are stored blue, green, red, so 10, 11, 12 in the top row become 0x0C0B0A.
    EXPECT_EQ(small.pixel(1, 0), 0x0C0B0Au);
    EXPECT_EQ(small.pixel(0, 1), 0x030201u);
    EXPECT_EQ(small.pixel(1, 1), 0x060504u);
}

TEST(ResourcePainter, UnreadableIconImagesDrawNothing) {
    const platform::IconImage& good = keyIcon().images[0];
    // One byte short is the smallest possible cut, so even that must be noticed.
    const std::vector<std::uint8_t> cut(good.data.begin(), good.data.end() - 1);
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (const auto& bytes : {cut, png}) {
        Surface surface(20, 20);
        const platform::IconImage image{.width = 16, .height = 16, .data = bytes};
        EXPECT_FALSE(ResourcePainter::drawIcon(surface, image, 0, 0));
        EXPECT_EQ(surface.pixel(0, 0), Surface::kWhite);
    }
}

}  // namespace
}  // namespace sim::ui::gdi
