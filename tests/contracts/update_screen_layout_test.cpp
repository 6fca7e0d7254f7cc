// The screen-layout record: the bytes both programs carry, and reading them back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "contracts/update_screen_layout.h"

namespace contracts {
namespace {

// Pins the record from both sides: first the raw bytes against a hand-written word table, then the
// reader against the same bytes, and last a cut copy that the reader must refuse. A slip in the
// bytes thus fails apart from a slip in the reader.
TEST(UpdateScreenLayoutTest, BytesAreTheListedWordsLowByteFirst) {
    struct Word {
        std::size_t offset;
        std::uint16_t value;
    };
    const Word words[] = {
        {0, 80},   {2, 80},   {4, 0},    {6, 15},   {8, 0},    {10, 0},   {12, 273}, {14, 329},
        {68, 273}, {70, 329}, {72, 12},  {74, 15},  {76, 230}, {78, 387}, {80, 207}, {82, 372},
        {84, 209}, {86, 335}, {88, 209}, {90, 335}, {92, 209}, {94, 372}, {96, 356}, {98, 413},
    };
    // Fatal on a mismatch, since the checks below index up to byte 99.
    ASSERT_EQ(contracts::kUpdateScreenLayoutBytes.size(), 100u);
    for (const Word& w : words) {
        EXPECT_EQ(contracts::kUpdateScreenLayoutBytes[w.offset], w.value & 0xFF) << w.offset;
        EXPECT_EQ(contracts::kUpdateScreenLayoutBytes[w.offset + 1], w.value >> 8) << w.offset;
    }
    // Words 6 to 35 are fifteen times the pair 273, 329.
    for (std::size_t word = 6; word < 36; ++word) {
        const std::uint16_t expected = word % 2 == 0 ? 273 : 329;
        // The shift binds before the OR: bytes 0x11 and 0x01 give 17 | 256 = 273.
        EXPECT_EQ(contracts::kUpdateScreenLayoutBytes[2 * word] |
                      contracts::kUpdateScreenLayoutBytes[2 * word + 1] << 8,
                  expected)
            << word;
    }
}

TEST(UpdateScreenLayoutTest, ResourceBytesReadBackAsTheFields) {
    contracts::UpdateScreenLayout layout{};
    ASSERT_TRUE(contracts::readUpdateScreenLayout(contracts::kUpdateScreenLayoutBytes, &layout));
    EXPECT_EQ(layout.stepCount, 12);
    EXPECT_EQ(layout.stepPitch, 15);
    EXPECT_EQ(layout.stepX, 230);
    EXPECT_EQ(layout.stepY, 387);
    EXPECT_EQ(layout.frameX, 207);
    EXPECT_EQ(layout.frameY, 372);
    EXPECT_EQ(layout.captionX, 209);
    EXPECT_EQ(layout.captionY, 335);
    // 80 is the word at offset 0 and 413 the one at offset 98, so both ends of the record are
    // checked.
    EXPECT_EQ(layout.leading[0], 80);
    EXPECT_EQ(layout.trailing[5], 413);
}

TEST(UpdateScreenLayoutTest, ShortResourceIsRefusedAndLeavesTheRecord) {
    contracts::UpdateScreenLayout layout{};
    // 7 is neither the initial 0 nor the stored 12, so clearing or filling the record would show.
    layout.stepCount = 7;
    const std::vector<std::uint8_t> cut(contracts::kUpdateScreenLayoutBytes.begin(),
                                        contracts::kUpdateScreenLayoutBytes.begin() + 99);
    EXPECT_FALSE(contracts::readUpdateScreenLayout(cut, &layout));
    EXPECT_EQ(layout.stepCount, 7);
}

}  // namespace
}  // namespace contracts
