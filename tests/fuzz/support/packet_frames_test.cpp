#include "fuzz/support/packet_frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvik::fuzz {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(PacketFrames, PutsRightEveryWholeFrameAndStopsAtTheFirstBrokenOne) {
    // CMD_ACK with a wrong checksum, a DECODE_DATA "AB" with none, then a length byte of 2
    // (no frame) and bytes after it.
    Bytes bytes = {0x04, 0xD0, 0x00, 0x00, 0x00, 0x00,                   //
                   0x07, 0xF3, 0x00, 0x00, 0x03, 'A',  'B', 0x00, 0x00,  //
                   0x02, 0x11, 0x22};
    EXPECT_EQ(fixFrameChecksums(bytes), 2u);
    EXPECT_EQ(bytes, (Bytes{0x04, 0xD0, 0x00, 0x00, 0xFF, 0x2C,                  //
                            0x07, 0xF3, 0x00, 0x00, 0x03, 'A', 'B', 0xFE, 0x80,  //
                            0x02, 0x11, 0x22}));
}

TEST(PacketFrames, LeavesTheChosenFramesBadAndCutFramesAlone) {
    Bytes bytes = {0x04, 0xD0, 0x00, 0x00, 0xAA, 0xBB,  //
                   0x04, 0xD1, 0x00, 0x00, 0x00, 0x00,  //
                   0x09, 0xF3, 0x00};                   // cut short
    EXPECT_EQ(fixFrameChecksums(bytes, 0b1), 2u);
    EXPECT_EQ(bytes, (Bytes{0x04, 0xD0, 0x00, 0x00, 0xAA, 0xBB,  //
                            0x04, 0xD1, 0x00, 0x00, 0xFF, 0x2B,  //
                            0x09, 0xF3, 0x00}));
    Bytes empty;
    EXPECT_EQ(fixFrameChecksums(empty), 0u);
}

}  // namespace
}  // namespace talvik::fuzz
