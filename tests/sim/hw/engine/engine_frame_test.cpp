/*
 * Pins down the message format shared by host and engine: length byte, opcode, source, status,
 * payload, then a check word with its high byte first. The length counts header and payload but
 * not the check word. Expected bytes are mostly written out as literals, so an error made alike in
 * writing and in checking a message would still show.
 */
#include "sim/hw/engine/engine_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/hw/engine/engine_opcodes.h"
#include "tests/sim/hw/engine/wire_bytes.h"

namespace sim::hw::testing {
namespace {

TEST(EngineFrameTest, CheckWordIsTheNegatedSixteenBitSum) {
    struct Case {
        const char* name;
        Bytes body;
        std::uint16_t check;
    };
    // The longest body a length byte can count still sums below 0x10000, so the sum cannot wrap;
    // negated it gives 0x10000 - 0xFE01 = 0x01FF.
    Bytes largest(255, 0xFF);  // 255 x 0xFF = 0xFE01
    const Case cases[] = {
        {"revision query", {0x04, 0xA3, 0x04, 0x00}, 0xFF55},
        {"engine's acknowledgement", {0x04, 0xD0, 0x00, 0x00}, 0xFF2C},
        {"largest sum", largest, 0x01FF},
        {"carry into the high byte", {0x04, 0x00, 0x00, 0xFC}, 0xFF00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(msgCheckWord(c.body), c.check);
    }
}

TEST(EngineFrameTest, TakesEveryFixedHostMessage) {
    for (const Bytes& message : {kRevisionQuery, kAimerOff, kAimerOn, kHostAck, kHostNak,
                                 kSessionStart, kSessionStop, kScannerEnable}) {
        SCOPED_TRACE(static_cast<int>(message[1]));
        EXPECT_TRUE(msgIntact(message));
    }
}

TEST(EngineFrameTest, AnyChangedByteSpoilsAMessage) {
    for (std::size_t at = 0; at < kBaud115200.size(); ++at) {
        SCOPED_TRACE(at);
        Bytes spoilt = kBaud115200;
        // One flipped bit moves the sum or the stored check word, so they no longer agree; in the
        // length byte it also moves the place where the check word is read.
        spoilt[at] ^= 0x01;
        EXPECT_FALSE(msgIntact(spoilt));
    }
}

TEST(EngineFrameTest, ChecksExactlyTheBytesTheLengthCounts) {
    // Length 4: the check word covers the header alone; what follows it is not looked at.
    EXPECT_TRUE(msgIntact(Bytes{0x04, 0xE9, 0x04, 0x00, 0xFF, 0x0F, 0x55, 0xAA}));
    // Too short for its own length, or a length that is no message.
    EXPECT_FALSE(msgIntact(Bytes{0x07, 0xC6, 0x04, 0x00, 0xFF, 0x9C, 0x0B, 0xFD}));
    // The check word is right for three bytes (0x03 + 0xA3 + 0x04 = 0xAA, negated 0xFF56), so only
    // the length, shorter than the four-byte header, can refuse this.
    EXPECT_FALSE(msgIntact(Bytes{0x03, 0xA3, 0x04, 0xFF, 0x56}));
    // Zero bytes sum to 0, which 0x00 0x00 would match; without a least length this would pass.
    EXPECT_FALSE(msgIntact(Bytes{0x00, 0x00}));
    EXPECT_FALSE(msgIntact(Bytes{}));
}

TEST(EngineFrameTest, WritesMessagesByteForByte) {
    struct Case {
        const char* name;
        MsgHeader header;
        Bytes head;
        Bytes tail;
        Bytes expected;
    };
    // The length is 4 for the header plus head and tail: the decode report has 4 + 1 + 4 = 9. The
    // source stays 0 unless the header names one.
    const Case cases[] = {
        {"acknowledgement", {.opcode = OP_ACK}, {}, {}, kAck},
        {"refusal", {.opcode = OP_NAK}, {}, {}, kNak},
        {"continued decode report",
         {.opcode = OP_DECODE_REPORT, .status = STAT_MORE},
         {0x11},
         {'A', 'B', 'C', 'D'},
         {0x09, 0xF3, 0x00, 0x02, 0x11, 0x41, 0x42, 0x43, 0x44, 0xFD, 0xE7}},
        {"host's source byte",
         {.opcode = OP_PARAM_WRITE, .source = 0x04},
         {0xFF},
         {0xF0, 0x32, 0x02},
         {0x08, 0xC6, 0x04, 0x00, 0xFF, 0xF0, 0x32, 0x02, 0xFD, 0x0B}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineMessage out{};
        const std::size_t size = writeMessage(out, c.header, c.head, c.tail);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(size)), c.expected);
    }
}

TEST(EngineFrameTest, WritesTheLongestPayloadAndRefusesALonger) {
    EngineMessage out{};
    const Bytes longest(251, 0x00);
    ASSERT_EQ(writeMessage(out, {.opcode = OP_REVISION_REPORT}, longest), 257u);
    // 0xFF + 0xA4 = 0x1A3 -> 0xFE5D.
    EXPECT_EQ((Bytes{out[0], out[1], out[255], out[256]}), (Bytes{0xFF, 0xA4, 0xFE, 0x5D}));

    // The filler shows that a refused write leaves the start of the buffer alone.
    out.fill(0x5A);
    // One byte more makes 4 + 252 = 256, which no length byte can hold.
    EXPECT_EQ(writeMessage(out, {.opcode = OP_REVISION_REPORT}, longest, Bytes{0x00}), 0u);
    EXPECT_EQ(out[0], 0x5A);
}

TEST(EngineFrameTest, PayloadStaysWithinTheLengthAndTheBytesHeld) {
    const Bytes report = {0x07, 0xF3, 0x00, 0x00, 0x01, 0x58, 0x31, 0xFE, 0x7C};
    // The two iterators come from separate calls, so msgPayload must return a view of the report
    // and not a copy.
    EXPECT_EQ(Bytes(msgPayload(report).begin(), msgPayload(report).end()),
              (Bytes{0x01, 0x58, 0x31}));
    EXPECT_EQ(Bytes(msgPayload(report, 1).begin(), msgPayload(report, 1).end()),
              (Bytes{0x58, 0x31}));
    EXPECT_TRUE(msgPayload(kAck).empty());
    // A length byte promising more than arrived.
    const Bytes cut = {0x09, 0xC6, 0x04, 0x00, 0xFF, 0x88};
    // The length promises 9 - 4 = 5 payload bytes, but only two follow the header, and reading
    // stops there.
    EXPECT_EQ(Bytes(msgPayload(cut).begin(), msgPayload(cut).end()), (Bytes{0xFF, 0x88}));
}

}  // namespace
}  // namespace sim::hw::testing
