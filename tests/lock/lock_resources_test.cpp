// TalvikLock's resources as its script builds them: four 8-bit pictures at their sizes, drawn
// from the art formulas, and the layout record, the same 100 bytes TalvikDesktop carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "contracts/update_screen_layout.h"
#include "lock/lock_resources.h"
#include "lock/resources/lock_art.h"
#include "lock/resources/resource.h"
#include "platform/resources.h"

namespace lock {
namespace {

// Returns a pointer into the resource table itself, not to a copy. Null means that no picture has
// the id, so the caller has to check before using it.
const platform::BitmapResource* findBitmap(std::uint16_t id) {
    for (const platform::BitmapResource& bitmap : kLockResources.bitmaps) {
        if (platform::sameName(bitmap.id, id)) {
            return &bitmap;
        }
    }
    return nullptr;
}

using IndexFormula = std::uint8_t (*)(int x, int y);

struct PictureCase {
    std::uint16_t id;
    int width;
    int height;
    IndexFormula index;
};

TEST(LockResources, PicturesAreEightBitAtTheirSizesAndMatchTheArt) {
    const PictureCase cases[] = {
        {IDB_BACKGROUND, 640, 640, &art::backgroundIndex},
        {IDB_PROGRESS_CELL, 15, 15, &art::cellIndex},
        {IDB_CAPTION, 222, 37, &art::captionIndex},
        {IDB_FRAME, 226, 80, &art::frameIndex},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.id);
        const platform::BitmapResource* bitmap = findBitmap(c.id);
        // Fatal on purpose, because the lines below dereference the pointer.
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->width, c.width);
        EXPECT_EQ(bitmap->height, c.height);
        EXPECT_EQ(bitmap->bitsPerPixel, 8);
        // Every pixel, through the palette, is the art's colour.
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            // A bottom-up picture stores its last row first: for the caption, 37 high, y 0 is read
            // from stored row 36 and y 36 from row 0.
            const int row = bitmap->topDown ? y : c.height - 1 - y;
            for (int x = 0; x < c.width; ++x) {
                // Rows are stepped by stride, not by width, since a stored row may carry padding
                // after its last pixel.
                const std::uint8_t index = bitmap->pixels[row * bitmap->stride + x];
                // Colours are compared rather than indices, so the stored palette may be in
                // another order than the art's as long as each pixel comes out the same.
                if (bitmap->palette[index] != art::paletteColour(c.index(x, y))) {
                    ++wrong;
                }
            }
        }
        // Mismatches are counted and reported once per picture; a wrong background could otherwise
        // give 640 * 640 = 409,600 failures.
        EXPECT_EQ(wrong, 0);
    }
    // The loop has found its four pictures, so this catches an additional one that has no row in
    // the table.
    EXPECT_EQ(kLockResources.bitmaps.size(), 4u);
}

TEST(LockResources, LayoutRecordIsTheSharedRecordByteForByte) {
    const platform::CustomResource* found = nullptr;
    for (const platform::CustomResource& resource : kLockResources.customs) {
        if (platform::sameName(resource.id, 150) && platform::sameName(resource.type, 1000)) {
            found = &resource;
        }
    }
    ASSERT_NE(found, nullptr);
    // This has to stop the test when the size is wrong: std::equal takes its length from the first
    // range alone and would read the contract's bytes that far.
    ASSERT_EQ(found->data.size(), 100u);
    EXPECT_TRUE(std::equal(found->data.begin(), found->data.end(),
                           contracts::kUpdateScreenLayoutBytes.begin()));
    contracts::UpdateScreenLayout layout{};
    ASSERT_TRUE(contracts::readUpdateScreenLayout(found->data, &layout));
    // The numbers fit together: 12 steps of 15 from x 230 end at 410, inside the 226-pixel frame
    // that runs from 207 to 433.
    EXPECT_EQ(layout.stepCount, 12);
    EXPECT_EQ(layout.stepPitch, 15);
    EXPECT_EQ(layout.stepX, 230);
    EXPECT_EQ(layout.stepY, 387);
    EXPECT_EQ(layout.frameX, 207);
    EXPECT_EQ(layout.frameY, 372);
    EXPECT_EQ(layout.captionX, 209);
    EXPECT_EQ(layout.captionY, 335);
}

}  // namespace
}  // namespace lock
