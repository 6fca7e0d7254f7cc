// Drawing objects as programs use them: sizes and depths, the selection rules of contexts and
// bitmaps, brushes and fills, text colours and modes, and what a program leaves at its end.
#include <gtest/gtest.h>

#include "platform/results.h"
#include "sim/ui/gdi/gdi_service.h"
#include "tests/sim/ui/gdi/gdi_fixture.h"
#include "tests/sim/ui/sample/resource.h"

namespace sim::ui::gdi {
namespace {

using testing::kWindow;

// Each test hands run() a lambda that acts as a program: it gets a platform::System, works through
// gdi() and reads failures back with kernel().getLastError(). What the program sees is either
// checked inside the lambda or copied to captured locals and checked once run() has returned. The
// results are also read from the other side: the pixels and text records kept per window, and the
// counts of live objects per process. Captured locals start with values that differ from the
// expected ones, so a step that never ran shows as a failure.
class GdiObjectsTest : public testing::GdiFixture {};

TEST_F(GdiObjectsTest, GetObjectGivesSizeAndDepth) {
    // Only the five size and depth members of expected are compared; the leading 0 and the closing
    // nullptr merely fill their places.
    struct Case {
        const char* name;
        std::function<platform::Hbitmap(platform::Gdi&, platform::Hdc window)> make;
        platform::Bitmap expected;
    };
    // Row bytes are width times depth, rounded up to a multiple of four: 7 pixels of 24 bits take
    // 21 bytes and give 24, while 9 pixels of 1 bit take 2 and give 4.
    const Case cases[] = {
        {"24-bit resource",
         [](platform::Gdi& gdi, platform::Hdc) {
             return gdi.loadBitmap(platform::kOwnModule, IDB_COLOUR);
         },
         {0, 7, 5, 24, 1, 24, nullptr}},
        {"8-bit resource",
         [](platform::Gdi& gdi, platform::Hdc) {
             return gdi.loadBitmap(platform::kOwnModule, IDB_PALETTE);
         },
         {0, 5, 3, 8, 1, 8, nullptr}},
        {"compatible with a window",
         [](platform::Gdi& gdi, platform::Hdc dc) { return gdi.createCompatibleBitmap(dc, 9, 4); },
         {0, 9, 4, 28, 1, 24, nullptr}},
        // A fresh memory context holds the monochrome stock bitmap, so this is monochrome.
        {"compatible with a fresh memory context",
         [](platform::Gdi& gdi, platform::Hdc dc) {
             return gdi.createCompatibleBitmap(gdi.createCompatibleDC(dc), 9, 4);
         },
         {0, 9, 4, 4, 1, 1, nullptr}},
        {"compatible with a memory context holding an 8-bit bitmap",
         [](platform::Gdi& gdi, platform::Hdc dc) {
             const platform::Hdc memory = gdi.createCompatibleDC(dc);
             // The depth follows the bitmap the context holds, so this selection must come before
             // the call below; without it the result would be monochrome, as in the case above.
             gdi.selectObject(memory, gdi.loadBitmap(platform::kOwnModule, IDB_PALETTE));
             return gdi.createCompatibleBitmap(memory, 9, 4);
         },
         {0, 9, 4, 12, 1, 8, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Bitmap info;
        int filled = 0;
        run([&](platform::System& system) {
            const platform::Hdc dc = system.gdi().getDC(kWindow);
            filled = system.gdi().getObject(c.make(system.gdi(), dc), &info);
        });
        EXPECT_EQ(filled, static_cast<int>(sizeof(platform::Bitmap)));
        EXPECT_EQ(info.bmWidth, c.expected.bmWidth);
        EXPECT_EQ(info.bmHeight, c.expected.bmHeight);
        EXPECT_EQ(info.bmWidthBytes, c.expected.bmWidthBytes);
        EXPECT_EQ(info.bmPlanes, c.expected.bmPlanes);
        EXPECT_EQ(info.bmBitsPixel, c.expected.bmBitsPixel);
    }
}

TEST_F(GdiObjectsTest, ABitmapLivesInOneContextAndCannotBeDeletedThere) {
    run([](platform::System& system) {
        platform::Gdi& gdi = system.gdi();
        const platform::Hdc dc = gdi.getDC(kWindow);
        const platform::Hdc first = gdi.createCompatibleDC(dc);
        const platform::Hdc second = gdi.createCompatibleDC(dc);
        const platform::Hbitmap bitmap = gdi.loadBitmap(platform::kOwnModule, IDB_COLOUR);
        // Selecting returns the bitmap that was there before. The stock handle is kept because it
        // has to be put back later to free the bitmap.
        const platform::Hbitmap stock = gdi.selectObject(first, bitmap);
        // A failed ASSERT returns from the lambda only, so it ends the program here but not the
        // test function around it.
        ASSERT_TRUE(stock.valid());
        EXPECT_EQ(gdi.selectObject(first, bitmap), bitmap);  // again into the same: fine

        EXPECT_FALSE(gdi.selectObject(second, bitmap).valid());
        EXPECT_EQ(system.kernel().getLastError(), platform::kErrorInvalidParameter);
        EXPECT_FALSE(gdi.selectObject(dc, bitmap).valid());  // a window context holds none
        EXPECT_FALSE(gdi.deleteObject(bitmap));

        // Deleting the context frees the bitmap for another and for deletion.
        EXPECT_TRUE(gdi.deleteDC(first));
        // Both memory contexts began with the same stock bitmap, so the handle returned here
        // equals the one that first gave up.
        EXPECT_EQ(gdi.selectObject(second, bitmap), stock);
        // Putting the stock bitmap back takes the other one out of second, which is what lets the
        // deletion succeed.
        EXPECT_EQ(gdi.selectObject(second, stock), bitmap);
        EXPECT_TRUE(gdi.deleteObject(bitmap));
        EXPECT_FALSE(gdi.deleteObject(bitmap));
        EXPECT_EQ(system.kernel().getLastError(), platform::kErrorInvalidHandle);
        EXPECT_TRUE(gdi.deleteObject(stock));  // stock objects: nothing happens, no error

        EXPECT_FALSE(gdi.deleteDC(dc));  // a window's context is released, not deleted
        // Releasing needs the window the context came from. The wrong one gives 0 and leaves the
        // context held, so the right one still gives 1, and a repeat gives 0.
        EXPECT_EQ(gdi.releaseDC(platform::Hwnd{0x2004}, dc), 0);
        EXPECT_EQ(gdi.releaseDC(kWindow, dc), 1);
        EXPECT_EQ(gdi.releaseDC(kWindow, dc), 0);
        EXPECT_TRUE(gdi.deleteDC(second));
    });
}

TEST_F(GdiObjectsTest, MissingWindowsModulesAndBitmapsFail) {
    struct Seen {
        bool unknownWindowDc = true;
        std::uint32_t unknownWindowError = 0;
        bool missingBitmap = true;
        std::uint32_t missingBitmapError = 0;
        bool unloadedModule = true;
        std::uint32_t unloadedModuleError = 0;
        bool goneWindowDraws = true;
        std::uint32_t goneWindowError = 0;
    } seen;
    run([&](platform::System& system) {
        platform::Gdi& gdi = system.gdi();
        seen.unknownWindowDc = gdi.getDC(platform::Hwnd{0x2004}).valid();
        seen.unknownWindowError = system.kernel().getLastError();
        seen.missingBitmap = gdi.loadBitmap(platform::kOwnModule, 999).valid();
        seen.missingBitmapError = system.kernel().getLastError();
        // IDB_COLOUR is a good name in the program's own module, so the failure here comes from
        // the module handle.
        seen.unloadedModule = gdi.loadBitmap(platform::Module{7}, IDB_COLOUR).valid();
        seen.unloadedModuleError = system.kernel().getLastError();
        const platform::Hdc dc = gdi.getDC(kWindow);
        windows.surfaces.erase(kWindow.value);  // the window goes while the context is held
        // Blackness takes no source, so the empty source handle is in order and the failure comes
        // from the missing destination surface.
        seen.goneWindowDraws = gdi.bitBlt(dc, 0, 0, 1, 1, {}, 0, 0, platform::kBlackness);
        seen.goneWindowError = system.kernel().getLastError();
        gdi.releaseDC(kWindow, dc);
    });
    EXPECT_FALSE(seen.unknownWindowDc);
    EXPECT_EQ(seen.unknownWindowError, platform::kErrorInvalidWindowHandle);
    EXPECT_FALSE(seen.missingBitmap);
    EXPECT_EQ(seen.missingBitmapError, platform::kErrorResourceNameNotFound);
    EXPECT_FALSE(seen.unloadedModule);
    EXPECT_EQ(seen.unloadedModuleError, platform::kErrorInvalidHandle);
    EXPECT_FALSE(seen.goneWindowDraws);
    EXPECT_EQ(seen.goneWindowError, platform::kErrorInvalidHandle);
}

TEST_F(GdiObjectsTest, FillsWithSolidAndHollowBrushes) {
    run([](platform::System& system) {
        platform::Gdi& gdi = system.gdi();
        const platform::Hdc dc = gdi.getDC(kWindow);
        const platform::Hbrush green = gdi.createSolidBrush(platform::rgb(0, 200, 0));
        EXPECT_EQ(gdi.fillRect(dc, {2, 3, 6, 5}, green), 1);
        // Filled after the green and over it: had the hollow brush any effect, the green pixels
        // checked below would be gone.
        EXPECT_EQ(gdi.fillRect(dc, {0, 0, 40, 30}, gdi.getStockBrush(platform::kHollowBrush)), 1);
        EXPECT_EQ(gdi.fillRect(dc, {10, 0, 12, 1}, gdi.getStockBrush(platform::kBlackBrush)), 1);

        // A brush selected into a context stays until it is selected out.
        const platform::Hbrush before = gdi.selectObject(dc, green);
        EXPECT_FALSE(gdi.deleteObject(green));
        gdi.selectObject(dc, before);
        EXPECT_TRUE(gdi.deleteObject(green));
        // A deleted brush makes the fill return 0. Its one-pixel target is (0, 0), which is
        // checked below to be still white.
        EXPECT_EQ(gdi.fillRect(dc, {0, 0, 1, 1}, green), 0);
        EXPECT_FALSE(gdi.getStockBrush(6).valid());
        gdi.releaseDC(kWindow, dc);
    });
    // Right and bottom edges are not filled.
    EXPECT_EQ(window().pixel(2, 3), 0x00C800u);
    // The rectangle {2, 3, 6, 5} covers columns 2 to 5 and rows 3 to 4, so (5, 4) is its last
    // pixel and the next two checks lie just past it. The 200 of the brush is 0xC8, in the green
    // byte.
    EXPECT_EQ(window().pixel(5, 4), 0x00C800u);
    EXPECT_EQ(window().pixel(6, 4), Surface::kWhite);
    EXPECT_EQ(window().pixel(5, 5), Surface::kWhite);
    EXPECT_EQ(window().pixel(0, 0), Surface::kWhite);  // the hollow brush painted nothing
    EXPECT_EQ(window().pixel(11, 0), 0x000000u);
}

// Text on a window is drawn and kept with its colours, mode and font; text drawn again in the
// same box replaces what was kept there.
TEST_F(GdiObjectsTest, TextIsRecordedWithColoursModeAndFont) {
    constexpr platform::Hfont kStatusFont{0x00F00008};
    struct Seen {
        platform::ColorRef oldColour = 1;
        int oldMode = 0;
        platform::Hfont oldFont;
        int height = 0;
    } seen;
    windows.surfaces.insert_or_assign(kWindow.value, Surface(400, 80));
    run([&](platform::System& system) {
        platform::Gdi& gdi = system.gdi();
        const platform::Hdc dc = gdi.getDC(kWindow);
        // Each of these three calls returns the setting it replaces, which shows what a fresh
        // context starts with: black, opaque and the system font.
        seen.oldColour = gdi.setTextColor(dc, platform::rgb(255, 0, 0));
        seen.oldMode = gdi.setBkMode(dc, platform::kTransparent);
        seen.oldFont = gdi.selectObject(dc, kStatusFont);
        platform::Rect box{4, 5, 396, 35};
        gdi.drawText(dc, u"Updating settings...", -1, &box, platform::kDtCenter);
        seen.height = gdi.drawText(dc, u"Settings Updated.", -1, &box, platform::kDtCenter);
        platform::Rect other{0, 40, 400, 80};
        gdi.setBkMode(dc, platform::kOpaque);
        // Length 3 stops before the line feed, so only "Two" is drawn and recorded.
        gdi.drawText(dc, u"Two\nlines", 3, &other, platform::kDtLeft);
        gdi.releaseDC(kWindow, dc);
    });
    EXPECT_EQ(seen.oldColour, platform::rgb(0, 0, 0));
    EXPECT_EQ(seen.oldMode, platform::kOpaque);
    EXPECT_EQ(seen.oldFont, kSystemFont);
    EXPECT_EQ(seen.height, windows.fonts.systemFont()->metrics().height);
    // The colour and the font stay in force across both texts; only the mode changes between them,
    // so the flag is false for the first and true for the second.
    const std::vector<TextRecord> expected = {
        {4, 5, 396, 35, u"Settings Updated.", platform::kDtCenter, 0xFF0000, 0xFFFFFF, false,
         kStatusFont.value, 0},
        {0, 40, 400, 80, u"Two", platform::kDtLeft, 0xFF0000, 0xFFFFFF, true, kStatusFont.value,
         0},
    };
    // The ink lies within each text's box.
    auto withoutInk = [](TextRecord t) {
        EXPECT_GE(t.inkLeft, t.left);
        EXPECT_GE(t.inkTop, t.top);
        EXPECT_LE(t.inkRight, t.right);
        EXPECT_LE(t.inkBottom, t.bottom);
        EXPECT_LT(t.inkLeft, t.inkRight);
        // Exact ink bounds depend on the glyphs of the font, so once they are checked against the
        // box they are zeroed to match the expected records, which name none.
        t.inkLeft = t.inkTop = t.inkRight = t.inkBottom = 0;
        return t;
    };
    EXPECT_EQ(withoutInk(windows.texts[kWindow.value].back()), expected[1]);
    EXPECT_EQ(withoutInk(windows.texts[kWindow.value][1]), expected[0]);
    // Both texts left red ink in their boxes, and nothing outside them.
    int inkAbove = 0, inkBelow = 0, outside = 0;
    const Surface& s = windows.surfaces.at(kWindow.value);
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const bool red = s.pixel(x, y) == 0xFF0000;
            // Rows alone sort the red pixels: 5 to 34 belong to the first box, 40 and up to the
            // second, while 0 to 4 and 35 to 39 lie outside.
            inkAbove += red && y >= 5 && y < 35 ? 1 : 0;
            inkBelow += red && y >= 40 ? 1 : 0;
            outside += red && (y < 5 || (y >= 35 && y < 40)) ? 1 : 0;
        }
    }
    EXPECT_GT(inkAbove, 100);
    EXPECT_GT(inkBelow, 50);
    EXPECT_EQ(outside, 0);
}

TEST_F(GdiObjectsTest, WhatAProgramLeavesGoesWithIt) {
    std::size_t heldDuring = 0;
    auto process = run([&](platform::System& system) {
        platform::Gdi& gdi = system.gdi();
        const platform::Hdc dc = gdi.getDC(kWindow);
        // None of these handles is kept or released, so only the program's end can free the
        // objects. One bitmap is left selected in its context, a state in which deleteObject would
        // refuse it.
        gdi.selectObject(gdi.createCompatibleDC(dc),
                         gdi.loadBitmap(platform::kOwnModule, IDB_COLOUR));
        gdi.loadBitmap(platform::kOwnModule, IDB_PALETTE);
        gdi.createSolidBrush(platform::rgb(1, 2, 3));
        const auto id = static_cast<machines::Process&>(system).id();
        heldDuring = sim.handheld().gdi().liveBitmaps(id) + sim.handheld().gdi().liveDcs(id) +
                     sim.handheld().gdi().liveBrushes(id);
    });
    ASSERT_NE(process, nullptr);
    // Two bitmaps, two contexts (the window's and the memory one) and one brush; the stock bitmap
    // is not counted.
    EXPECT_EQ(heldDuring, 5u);
    const GdiObjects& objects = sim.handheld().gdi();
    EXPECT_EQ(objects.liveBitmaps(process->id()), 0u);
    EXPECT_EQ(objects.liveDcs(process->id()), 0u);
    EXPECT_EQ(objects.liveBrushes(process->id()), 0u);
}

}  // namespace
}  // namespace sim::ui::gdi
