/*
 * Tests the framing of length-prefixed packets: checksum, parameter builders, stream encoder and
 * the readers for received packets. Byte 0 holds L, the count of bytes before the checksum, and
 * two checksum bytes follow at offsets L and L+1, high byte first. The checksum is the 16-bit
 * two's complement of the sum of those L bytes. PacketChecksum either verifies it (true) or writes
 * it in place (false), returning 0 on success, so the builder tests fill a buffer and then verify
 * it with the same function.
 */
#include "codewick/engine/packet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "codewick/engine/fixed_packets.h"
#include "codewick/engine/opcodes.h"
#include "codewick/engine/param_packets.h"

namespace codewick::engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies into a vector so that a packet buffer of another container type can be compared with a
// literal byte list.
template <typename Container>
Bytes bytesOf(const Container& c) {
    return Bytes(c.begin(), c.end());
}

// Cuts a buffer down to the bytes that go on the line, L plus the two checksum bytes. What lies
// behind them may be left over from an earlier, longer packet.
Bytes lineBytes(std::span<const std::uint8_t> packet) {
    return Bytes(packet.begin(), packet.begin() + packetLineSize(packet));
}

struct FixedCase {
    const char* name;
    // Held by reference, so the packet must outlive the table.
    const FixedPacket& packet;
    std::uint8_t opcode;
};

// The qualified name in a row is the whole packet, the unqualified one its opcode.
const FixedCase kFixedCases[] = {
    {"REQUEST_REVISION", packets::REQUEST_REVISION, REQUEST_REVISION},
    {"AIM_OFF", packets::AIM_OFF, AIM_OFF},
    {"AIM_ON", packets::AIM_ON, AIM_ON},
    {"CMD_ACK", packets::CMD_ACK, CMD_ACK},
    {"CMD_NAK", packets::CMD_NAK, CMD_NAK},
    {"START_DECODE", packets::START_DECODE, START_DECODE},
    {"STOP_DECODE", packets::STOP_DECODE, STOP_DECODE},
    {"SCAN_ENABLE", packets::SCAN_ENABLE, SCAN_ENABLE},
};

TEST(FixedPacketTest, EachVerifiesAndRecomputingReproducesItsChecksum) {
    for (const auto& c : kFixedCases) {
        SCOPED_TRACE(c.name);
        // Recomputing writes into the buffer, so work on a copy.
        FixedPacket copy = c.packet;
        EXPECT_EQ(PacketChecksum(copy.data(), true), 0u);
        EXPECT_EQ(packetOpcode(copy), c.opcode);
        // With L at 4 the checksum sits at offsets 4 and 5. Clearing it first means the final
        // comparison passes only if PacketChecksum really wrote the bytes back.
        copy[4] = 0x00;
        copy[5] = 0x00;
        EXPECT_EQ(PacketChecksum(copy.data(), false), 0u);
        EXPECT_EQ(copy, c.packet);
    }
}

TEST(PacketChecksumTest, CoversExactlyTheLengthBytes) {
    // Stale checksum bytes and bytes beyond the packet must not count, nor be touched.
    Bytes buffer = {0x04, 0xA3, 0x04, 0x00, 0xAA, 0xAA, 0x77, 0x77};
    // 0x04 + 0xA3 + 0x04 + 0x00 = 0xAB, and 0x10000 - 0xAB = 0xFF55.
    EXPECT_EQ(PacketChecksum(buffer.data(), false), 0u);
    EXPECT_EQ(buffer, (Bytes{0x04, 0xA3, 0x04, 0x00, 0xFF, 0x55, 0x77, 0x77}));
    // Offset 6 is the first byte behind the checksum, so changing it must leave the packet valid.
    buffer[6] = 0x12;
    EXPECT_EQ(PacketChecksum(buffer.data(), true), 0u);
}

TEST(PacketChecksumTest, AnyChangedByteInvalidates) {
    struct Change {
        const char* name;
        std::size_t offset;
        std::uint8_t flip;
    };
    const Change changes[] = {
        {"checksum low byte only", 8, 0x01},
        {"checksum high byte only", 7, 0x80},
        {"data byte", 6, 0x01},
        {"status byte", 3, 0x02},
    };
    // The first seven bytes sum to 0x277, and 0x10000 - 0x277 = 0xFD89. The changes below leave
    // byte 0 alone, because another L would also move the place where the checksum is looked for.
    const Bytes valid = {0x07, 0xC6, 0x04, 0x00, 0xFF, 0x9C, 0x0B, 0xFD, 0x89};
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        Bytes packet = valid;
        packet[c.offset] ^= c.flip;
        EXPECT_EQ(PacketChecksum(packet.data(), true), 1u);
    }
}

TEST(PacketChecksumTest, LargestPossibleSumNeedsTheFullSixteenBits) {
    // 255 bytes of 0xFF sum to 0xFE01, the most a packet can carry; an 8-bit sum or a sum
    // that drops the carry gets this wrong.
    Bytes packet(kMaxPacketSize, 0xFF);
    // The fill also sets L to 0xFF, which puts the checksum at offsets 255 and 256: 0x10000 -
    // 0xFE01 = 0x01FF.
    EXPECT_EQ(PacketChecksum(packet.data(), false), 0u);
    EXPECT_EQ(packet[255], 0x01);
    EXPECT_EQ(packet[256], 0xFF);
    EXPECT_EQ(PacketChecksum(packet.data(), true), 0u);
}

TEST(PacketChecksumTest, LengthBelowHeaderIsNoPacket) {
    // The header alone takes four bytes, so 3 is the largest L that must be refused. Refusal
    // returns 1 in both modes and writes nothing.
    for (std::uint8_t length : {0x00, 0x03}) {
        SCOPED_TRACE(static_cast<int>(length));
        Bytes buffer = {length, 0x00, 0x00, 0x00, 0x00, 0x00};
        const Bytes before = buffer;
        EXPECT_EQ(PacketChecksum(buffer.data(), true), 1u);
        EXPECT_EQ(PacketChecksum(buffer.data(), false), 1u);
        EXPECT_EQ(buffer, before);
    }
    EXPECT_EQ(PacketChecksum(nullptr, true), 1u);
}

TEST(ParamPacketTest, OneAndTwoByteNumbersGiveTheWorkedExamples) {
    OneByteParamPacket one;
    fillOneByteParam(one, 0x9C, 0x0B);
    EXPECT_EQ(bytesOf(one.bytes), (Bytes{0x07, 0xC6, 0x04, 0x00, 0xFF, 0x9C, 0x0B, 0xFD, 0x89}));

    TwoByteParamPacket two;
    fillTwoByteParam(two, 0xF0, 0x32, 0x02);
    EXPECT_EQ(bytesOf(two.bytes),
              (Bytes{0x08, 0xC6, 0x04, 0x00, 0xFF, 0xF0, 0x32, 0x02, 0xFD, 0x0B}));

    // The buffers are reused for every send: a refill must not keep the old checksum.
    fillOneByteParam(one, 0x88, 0x05);
    // The new values give other sums than the first fill, so a checksum left from before would
    // fail to verify.
    fillTwoByteParam(two, 0xF1, 0x6A, 0x01);
    EXPECT_EQ(PacketChecksum(one.bytes.data(), true), 0u);
    EXPECT_EQ(PacketChecksum(two.bytes.data(), true), 0u);
}

struct StreamEntry {
    std::uint16_t number;
    std::uint8_t value;
};

// Packs the entries back to back, each one encoded into the room left by those before it. A
// refused entry adds no bytes and is reported by EXPECT_NE, since the ASSERT macros cannot be used
// in a function that returns a value.
Bytes encodeStream(const std::vector<StreamEntry>& entries) {
    std::array<std::uint8_t, 128> area{};
    std::size_t used = 0;
    for (const auto& e : entries) {
        const std::size_t n = encodeStreamEntry(e.number, e.value, std::span(area).subspan(used));
        EXPECT_NE(n, 0u) << std::hex << e.number;
        used += n;
    }
    return Bytes(area.begin(), area.begin() + used);
}

TEST(ParamPacketTest, StreamOfMixedEntriesFramesThirtyBytes) {
    // Nine one-byte numbers take 2 bytes each and four two-byte numbers take 3 each: 18 + 12 = 30.
    const Bytes stream = encodeStream({{0x9F, 0x01},
                                       {0xEE, 0x01},
                                       {0x80, 0x01},
                                       {0x8A, 0x08},
                                       {0x5E, 0x01},
                                       {0xEC, 0x01},
                                       {0x9E, 0x04},
                                       {0xEF, 0x14},
                                       {0x9B, 0x14},
                                       {0xF000, 0x00},
                                       {0xF002, 0x00},
                                       {0xF003, 0x00},
                                       {0xF022, 0x00}});
    const Bytes expectedData = {0x9F, 0x01, 0xEE, 0x01, 0x80, 0x01, 0x8A, 0x08, 0x5E, 0x01,
                                0xEC, 0x01, 0x9E, 0x04, 0xEF, 0x14, 0x9B, 0x14, 0xF0, 0x00,
                                0x00, 0xF0, 0x02, 0x00, 0xF0, 0x03, 0x00, 0xF0, 0x22, 0x00};
    ASSERT_EQ(stream, expectedData);

    StreamParamPacket packet;
    ASSERT_EQ(fillParamStream(packet, stream), 0u);
    const Bytes line = lineBytes(packet.bytes);
    // Five bytes come before the data, so L is 5 + 30 = 35 (0x23), and the checksum brings the
    // line to 37.
    ASSERT_EQ(line.size(), 37u);
    EXPECT_EQ(Bytes(line.begin(), line.begin() + 5), (Bytes{0x23, 0xC6, 0x04, 0x00, 0xFF}));
    EXPECT_EQ(Bytes(line.begin() + 5, line.end() - 2), expectedData);
    EXPECT_EQ(PacketChecksum(packet.bytes.data(), true), 0u);
}

TEST(ParamPacketTest, StreamTakesUpToTwoHundredFiftyBytes) {
    StreamParamPacket packet;
    const Bytes full(kMaxStreamData, 0x5A);
    // 250 data bytes and the five before them make 255, the largest value the one-byte L can hold.
    ASSERT_EQ(fillParamStream(packet, full), 0u);
    EXPECT_EQ(packetLength(packet.bytes), 0xFF);
    EXPECT_EQ(packetLineSize(packet.bytes), 257u);
    EXPECT_EQ(PacketChecksum(packet.bytes.data(), true), 0u);

    const auto before = packet.bytes;
    // One byte more is refused, and the packet built before must survive unchanged.
    EXPECT_EQ(fillParamStream(packet, Bytes(kMaxStreamData + 1, 0x5A)), 1u);
    EXPECT_EQ(packet.bytes, before);

    // A shorter stream after a long one shrinks L; the old tail is outside the packet.
    ASSERT_EQ(fillParamStream(packet, Bytes{0x88, 0x0A}), 0u);
    // 5 + 2 data bytes + 2 checksum bytes.
    EXPECT_EQ(lineBytes(packet.bytes).size(), 9u);
    EXPECT_EQ(PacketChecksum(packet.bytes.data(), true), 0u);
}

// A number up to 0xFF is written as one byte, and one with high byte 0xF0 or 0xF1 as two, high
// byte first, followed by the value. A return of 0 means refused.
TEST(ParamPacketTest, StreamEntryForms) {
    struct Case {
        std::uint16_t number;
        std::size_t room;
        Bytes expected;  // empty: refused
    };
    const Case cases[] = {
        {0x0088, 8, {0x88, 0x07}},
        {0x0000, 2, {0x00, 0x07}},
        {0xF032, 3, {0xF0, 0x32, 0x07}},
        {0xF16A, 8, {0xF1, 0x6A, 0x07}},
        {0x0123, 8, {}},  // no prefix the engine knows
        {0xF232, 8, {}},
        {0x00F0, 8, {}},  // would read as a prefix
        {0x00F1, 8, {}},
        {0xF032, 2, {}},  // does not fit
        {0x0088, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.number << " room " << c.room);
        // The filler shows whether a refused entry wrote anything. The vector is exactly as long
        // as the room offered.
        Bytes out(c.room, 0xEE);
        const std::size_t n = encodeStreamEntry(c.number, 0x07, out);
        ASSERT_EQ(n, c.expected.size());
        if (n == 0) {
            EXPECT_EQ(out, Bytes(c.room, 0xEE));
        } else {
            EXPECT_EQ(Bytes(out.begin(), out.begin() + n), c.expected);
        }
    }
}

// Data runs from offset 5 up to L, with the code type at offset 4. Only bit 0x02 of the status
// byte at offset 3 signals continuation, so 0xFD does not and 0xFF does. When L is 4, offset 4
// already belongs to the checksum, and the code type reads as 0 instead of 0xFF.
TEST(ReceivedPacketTest, DecodeDataFields) {
    struct Case {
        const char* name;
        Bytes packet;
        bool continues;
        std::uint8_t codeType;
        std::string data;
    };
    const Case cases[] = {
        {"code type and no data", {0x05, 0xF3, 0x00, 0x00, 0x03, 0xFE, 0x05}, false, 0x03, ""},
        {"no data, more follow", {0x05, 0xF3, 0x00, 0x02, 0x03, 0xFE, 0x03}, true, 0x03, ""},
        {"other status bits ignored",
         {0x07, 0xF3, 0x00, 0xFD, 0x01, 'A', 'B', 0, 0},
         false,
         0x01,
         "AB"},
        {"continuation among others",
         {0x08, 0xF3, 0x00, 0xFF, 0x0B, 'N', 'R', '1', 0, 0},
         true,
         0x0B,
         "NR1"},
        {"no code type when L is 4", {0x04, 0xF3, 0x00, 0x00, 0xFF, 0x09}, false, 0x00, ""},
        {"continuation only in DECODE_DATA", {0x04, 0xD0, 0x00, 0x02, 0xFF, 0x2A}, false, 0x00, ""},
        {"cut short: data stops at the buffer",
         {0x10, 0xF3, 0x00, 0x00, 0x08, '1', '2'},
         false,
         0x08,
         "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiveBuffer buffer{};
        std::copy(c.packet.begin(), c.packet.end(), buffer.begin());
        // The span ends at the bytes received, although the buffer goes on with zeros. In the
        // cut-short case L claims 16 but only 7 bytes are there; a reader that trusted L would add
        // zeros to "12" and fail the comparison.
        const auto received = std::span<const std::uint8_t>(buffer).first(c.packet.size());
        EXPECT_EQ(decodeDataContinues(received), c.continues);
        EXPECT_EQ(decodeCodeType(received), c.codeType);
        const auto data = decodeData(received);
        EXPECT_EQ(std::string(data.begin(), data.end()), c.data);
    }
}

TEST(ReceivedPacketTest, RevisionTextRunsFromOffsetFourToL) {
    // L is 9, so the text is offsets 4 to 8, and the two bytes after it stay out.
    const Bytes reply = {0x09, 0xA4, 0x00, 0x00, 'N', 'B', 'R', '0', '7', 0xFE, 0x00};
    const auto text = revisionText(reply);
    EXPECT_EQ(std::string(text.begin(), text.end()), "NBR07");
    // This packet has L at 4, which leaves no room for text.
    EXPECT_TRUE(revisionText(packets::CMD_ACK).empty());
}

}  // namespace
}  // namespace codewick::engine
