// Bitmaps from resources land on a window as the copies say: every pixel of 8-bit palette and
// 24-bit bitmaps in a plain copy, clipped at the window's edges, and scaled by the pixel under
// each centre in a stretched copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/results.h"
#include "sim/ui/gdi/png_codec.h"
#include "tests/sim/ui/gdi/gdi_fixture.h"
#include "tests/sim/ui/sample/resource.h"
#include "tests/sim/ui/sample/sample_art.h"

namespace sim::ui::gdi {
namespace {

namespace art = sim::ui::sample;
using testing::kWindow;

using Colour = std::function<std::uint32_t(int x, int y)>;

// Ties a bitmap resource to its expected pixels. The colours come from the sample art's functions
// and not from reading the bitmap back through GDI, so a wrong load shows as a difference. Row 0
// is the top row as seen on the window.
struct Picture {
    std::uint16_t id;
    int width;
    int height;
    Colour colour;  // 0x00RRGGBB of the bitmap's pixel (x, y)
};

// The order matters, as tests pick entries by index: 0 is the 24-bit bitmap, 1 the 8-bit one with
// a palette, 2 the 8-bit top-down one. For the 8-bit ones the function goes from pixel to palette
// index to colour.
const Picture kPictures[] = {
    {IDB_COLOUR, art::kColourWidth, art::kColourHeight, art::colourPixel},
    {IDB_PALETTE, art::kPaletteWidth, art::kPaletteHeight,
     [](int x, int y) { return art::kPaletteColours[art::paletteIndex(x, y)]; }},
    {IDB_TOP_DOWN, art::kTopDownWidth, art::kTopDownHeight,
     [](int x, int y) { return art::greyColour(art::topDownIndex(x, y)); }},
};

// A test draws inside a program by way of drawBitmap, which returns once that program has run, and
// then compares the whole window with expectWindow. Checking the pixels around the copy as well
// catches drawing that lands outside its rectangle.
class GdiCopiesTest : public testing::GdiFixture {
protected:
    // Draws bitmap `id` onto the window with `draw` (given the window's and a memory context
    // holding the bitmap), then frees everything as a careful program does.
    void drawBitmap(
        std::uint16_t id,
        std::function<bool(platform::Gdi&, platform::Hdc window, platform::Hdc memory)> draw) {
        run([&](platform::System& system) {
            platform::Gdi& gdi = system.gdi();
            const platform::Hdc dc = gdi.getDC(kWindow);
            const platform::Hdc memory = gdi.createCompatibleDC(dc);
            const platform::Hbitmap bitmap = gdi.loadBitmap(platform::kOwnModule, id);
            // ASSERT leaves only this lambda: the program ends early without drawing, and the test
            // itself goes on to its comparison.
            ASSERT_TRUE(dc.valid() && memory.valid() && bitmap.valid());
            const platform::Hbitmap old = gdi.selectObject(memory, bitmap);
            ASSERT_TRUE(old.valid());
            EXPECT_TRUE(draw(gdi, dc, memory));
            // The old bitmap goes back first, because GDI does not delete a bitmap that is still
            // selected into a device context.
            gdi.selectObject(memory, old);
            EXPECT_TRUE(gdi.deleteObject(bitmap));
            EXPECT_TRUE(gdi.deleteDC(memory));
            EXPECT_EQ(gdi.releaseDC(kWindow, dc), 1);
        });
    }

    // Every window pixel: `expected` where it gives a colour, white elsewhere.
    void expectWindow(const std::function<std::optional<std::uint32_t>(int x, int y)>& expected) {
        for (int y = 0; y < testing::kWindowHeight; ++y) {
            for (int x = 0; x < testing::kWindowWidth; ++x) {
                // Stops at the first wrong pixel instead of reporting up to 1200 of them. It
                // returns from this method only, so a caller's loop continues with its next case.
                ASSERT_EQ(window().pixel(x, y), expected(x, y).value_or(Surface::kWhite))
                    << "at " << x << "," << y;
            }
        }
    }
};

TEST_F(GdiCopiesTest, PlainCopyLandsEveryPixel) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE("bitmap " + std::to_string(p.id));
        // Starts from white again; otherwise pixels of the previous bitmap would remain around a
        // smaller one.
        freshWindow();
        drawBitmap(p.id, [&](platform::Gdi& gdi, platform::Hdc dc, platform::Hdc memory) {
            // The offsets differ, so mixing up x and y would show. Window pixel (3, 4) must hold
            // the bitmap's (0, 0).
            return gdi.bitBlt(dc, 3, 4, p.width, p.height, memory, 0, 0, platform::kSrcCopy);
        });
        expectWindow([&](int x, int y) -> std::optional<std::uint32_t> {
            if (x >= 3 && y >= 4 && x < 3 + p.width && y < 4 + p.height) {
                return p.colour(x - 3, y - 4);
            }
            return std::nullopt;
        });
    }
}

TEST_F(GdiCopiesTest, CopiesAreClippedAtBothEnds) {
    const Picture& colour = kPictures[0];
    struct Case {
        const char* name;
        int x, y, width, height, sourceX, sourceY;
    };
    // In the first case the window's (0, 27) shows the bitmap's (2, 0), since two columns fall off
    // the left, and only rows 27 to 29 of the five land. In the last, the source starts at (-2,
    // -1), so the bitmap's (0, 0) lands at (22, 1) and the pixels before it stay white.
    const Case cases[] = {
        // Off the window's left and bottom edges.
        {"past the window", -2, 27, 7, 5, 0, 0},
        // A source rectangle reaching past the bitmap: those pixels stay as they were.
        {"past the bitmap", 10, 10, 5, 5, 4, 3},
        {"source before the bitmap", 20, 0, 4, 4, -2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWindow();
        drawBitmap(colour.id, [&](platform::Gdi& gdi, platform::Hdc dc, platform::Hdc memory) {
            return gdi.bitBlt(dc, c.x, c.y, c.width, c.height, memory, c.sourceX, c.sourceY,
                              platform::kSrcCopy);
        });
        expectWindow([&](int x, int y) -> std::optional<std::uint32_t> {
            const int sx = c.sourceX + x - c.x;
            const int sy = c.sourceY + y - c.y;
            const bool inCopy = x >= c.x && y >= c.y && x < c.x + c.width && y < c.y + c.height;
            const bool inBitmap = sx >= 0 && sy >= 0 && sx < colour.width && sy < colour.height;
            // The colour function is called only for pixels inside the bitmap, so it need not cope
            // with coordinates outside it.
            return inCopy && inBitmap ? std::optional(colour.colour(sx, sy)) : std::nullopt;
        });
    }
}

// The source column for window column x is (x + 0.5) * sourceWidth / width, rounded down, and rows
// work alike. Doubling 5 to 10 puts x = 3 at 1.75, so column 1, the same as x / 2. Halving 6 to 3
// puts x = 0 at exactly 1.0, on the border of two pixels, and the right-hand one is taken: 2 * x +
// 1.
TEST_F(GdiCopiesTest, StretchTakesThePixelUnderEachCentre) {
    struct Case {
        const char* name;
        const Picture& picture;
        int sourceWidth, sourceHeight;  // from (0, 0)
        int width, height;              // at (0, 0) on the window
        std::function<std::uint32_t(int x, int y)> expected;
    };
    const Case cases[] = {
        {"8-bit doubled", kPictures[1], 5, 3, 10, 6,
         [](int x, int y) { return kPictures[1].colour(x / 2, y / 2); }},
        {"24-bit halved", kPictures[0], 6, 4, 3, 2,
         [](int x, int y) { return kPictures[0].colour(2 * x + 1, 2 * y + 1); }},
        {"8-bit top-down over the whole window", kPictures[2], 3, 2, 30, 20,
         [](int x, int y) { return kPictures[2].colour(x / 10, y / 10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWindow();
        drawBitmap(c.picture.id, [&](platform::Gdi& gdi, platform::Hdc dc, platform::Hdc memory) {
            return gdi.stretchBlt(dc, 0, 0, c.width, c.height, memory, 0, 0, c.sourceWidth,
                                  c.sourceHeight, platform::kSrcCopy);
        });
        expectWindow([&](int x, int y) -> std::optional<std::uint32_t> {
            if (x < c.width && y < c.height) {
                return c.expected(x, y);
            }
            return std::nullopt;
        });
    }
}

TEST_F(GdiCopiesTest, CopyIntoAPaletteBitmapTakesTheNearestColour) {
    // Window -> 8-bit bitmap -> window: pure red and near-blue map onto the palette's entries.
    window().fill(0, 0, 2, 1, 0xFF0000);
    window().fill(2, 0, 4, 1, 0x2244FE);
    drawBitmap(IDB_PALETTE, [](platform::Gdi& gdi, platform::Hdc dc, platform::Hdc memory) {
        // Here the window is the source first and the target second. The copy back goes to row 5,
        // so the untouched colours in row 0 cannot be mistaken for the result.
        return gdi.bitBlt(memory, 0, 0, 4, 1, dc, 0, 0, platform::kSrcCopy) &&
               gdi.bitBlt(dc, 0, 5, 4, 1, memory, 0, 0, platform::kSrcCopy);
    });
    EXPECT_EQ(window().pixel(0, 5), 0xFF0000u);
    EXPECT_EQ(window().pixel(1, 5), 0xFF0000u);
    // 0x2244FE is not in the palette; 0x2040FF differs from it by only 2, 4 and 1 in red, green
    // and blue.
    EXPECT_EQ(window().pixel(2, 5), 0x2040FFu);
    EXPECT_EQ(window().pixel(3, 5), 0x2040FFu);
}

TEST_F(GdiCopiesTest, RasterOperationsWithoutASource) {
    run([](platform::System& system) {
        platform::Gdi& gdi = system.gdi();
        const platform::Hdc dc = gdi.getDC(kWindow);
        // An empty source context is accepted because blackness and the pattern copy read no
        // source; the pattern copy paints with the selected brush.
        EXPECT_TRUE(gdi.bitBlt(dc, 0, 0, 2, 2, {}, 0, 0, platform::kBlackness));
        const platform::Hbrush red = gdi.createSolidBrush(platform::rgb(255, 0, 0));
        gdi.selectObject(dc, red);
        EXPECT_TRUE(gdi.bitBlt(dc, 2, 0, 2, 2, {}, 0, 0, platform::kPatCopy));
        EXPECT_FALSE(gdi.bitBlt(dc, 0, 0, 2, 2, {}, 0, 0, 0x00123456));  // no such operation
        // Read straight after the failed call, before another call could replace the error.
        EXPECT_EQ(system.kernel().getLastError(), platform::kErrorInvalidParameter);
        gdi.releaseDC(kWindow, dc);
    });
    // The refused operation aimed at this same square, so it must still be black. Column 4 is the
    // first one past the red square and stays white.
    EXPECT_EQ(window().pixel(1, 1), 0x000000u);
    EXPECT_EQ(window().pixel(3, 1), 0xFF0000u);
    EXPECT_EQ(window().pixel(4, 1), Surface::kWhite);
}

TEST_F(GdiCopiesTest, WindowSurfaceAfterDrawingRoundTripsAsPng) {
    drawBitmap(IDB_COLOUR, [](platform::Gdi& gdi, platform::Hdc dc, platform::Hdc memory) {
        return gdi.stretchBlt(dc, 0, 0, testing::kWindowWidth, testing::kWindowHeight, memory, 0, 0,
                              art::kColourWidth, art::kColourHeight, platform::kSrcCopy);
    });
    const auto png = PngCodec::encode(window());
    ASSERT_TRUE(png) << png.error();
    const auto back = PngCodec::decode(*png);
    ASSERT_TRUE(back) << back.error();
    // Given both ends, std::equal also fails when the pixel counts differ.
    EXPECT_TRUE(std::equal(back->pixels().begin(), back->pixels().end(), window().pixels().begin(),
                           window().pixels().end()));
    // The stretch must reach the window's last column, 39, which falls under the bitmap's column
    // 6.
    EXPECT_EQ(back->pixel(testing::kWindowWidth - 1, 0), art::colourPixel(6, 0));
}

}  // namespace
}  // namespace sim::ui::gdi
