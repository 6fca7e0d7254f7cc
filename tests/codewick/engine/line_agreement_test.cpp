// The two sides of the engine line, Codewick's link and the simulated engine, written apart
// from each other: each must put exactly the worked bytes of the packet format on the line, and
// each must take what the other writes. A slip on one side (a status bit, the check word) shows
// here even where each side's own tests agree with themselves.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "codewick/engine/fixed_packets.h"
#include "codewick/engine/link_initialization.h"
#include "codewick/engine/opcodes.h"
#include "codewick/engine/packet.h"
#include "codewick/engine/param_packets.h"
#include "sim/hw/engine/engine_decode_transfer.h"
#include "sim/hw/engine/engine_frame.h"
#include "sim/hw/engine/engine_opcodes.h"
#include "sim/hw/engine/engine_options.h"
#include "sim/hw/engine/engine_parameters.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace cw = codewick::engine;
namespace hw = sim::hw;

Bytes lineBytes(std::span<const std::uint8_t> packet) {
    return Bytes(packet.begin(), packet.begin() + static_cast<long>(cw::packetLineSize(packet)));
}

// The engine's writer with the host's source byte: the engine's framing of a host packet.
Bytes engineWrites(std::uint8_t opcode, const Bytes& payload) {
    hw::EngineMessage out{};
    const std::size_t size = hw::writeMessage(out, {.opcode = opcode, .source = 0x04}, payload);
    return Bytes(out.begin(), out.begin() + static_cast<long>(size));
}

// --- The worked bytes ---

TEST(LineAgreementTest, BothSidesComputeTheWorkedCheckWord) {
    // 04 A3 04 00 sums to 0x00AB: the check bytes are FF 55.
    std::array<std::uint8_t, 6> packet = {0x04, 0xA3, 0x04, 0x00, 0x00, 0x00};
    ASSERT_EQ(cw::PacketChecksum(packet.data(), false), 0u);
    EXPECT_EQ(Bytes(packet.begin(), packet.end()), (Bytes{0x04, 0xA3, 0x04, 0x00, 0xFF, 0x55}));
    EXPECT_EQ(hw::msgCheckWord(Bytes{0x04, 0xA3, 0x04, 0x00}), 0xFF55);
}

TEST(LineAgreementTest, BothSidesWriteTheEightFixedPackets) {
    struct Case {
        const char* name;
        const cw::FixedPacket& codewick;
        std::uint8_t engineOpcode;
        Bytes line;
    };
    const Case cases[] = {
        {"REQUEST_REVISION",
         cw::packets::REQUEST_REVISION,
         hw::OP_REVISION_QUERY,
         {0x04, 0xA3, 0x04, 0x00, 0xFF, 0x55}},
        {"AIM_OFF", cw::packets::AIM_OFF, hw::OP_AIMER_OFF, {0x04, 0xC4, 0x04, 0x00, 0xFF, 0x34}},
        {"AIM_ON", cw::packets::AIM_ON, hw::OP_AIMER_ON, {0x04, 0xC5, 0x04, 0x00, 0xFF, 0x33}},
        {"CMD_ACK", cw::packets::CMD_ACK, hw::OP_ACK, {0x04, 0xD0, 0x04, 0x00, 0xFF, 0x28}},
        {"CMD_NAK", cw::packets::CMD_NAK, hw::OP_NAK, {0x04, 0xD1, 0x04, 0x00, 0xFF, 0x27}},
        {"START_DECODE",
         cw::packets::START_DECODE,
         hw::OP_SESSION_START,
         {0x04, 0xE4, 0x04, 0x00, 0xFF, 0x14}},
        {"STOP_DECODE",
         cw::packets::STOP_DECODE,
         hw::OP_SESSION_STOP,
         {0x04, 0xE5, 0x04, 0x00, 0xFF, 0x13}},
        {"SCAN_ENABLE",
         cw::packets::SCAN_ENABLE,
         hw::OP_SCANNER_ENABLE,
         {0x04, 0xE9, 0x04, 0x00, 0xFF, 0x0F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Bytes(c.codewick.begin(), c.codewick.end()), c.line);
        EXPECT_EQ(engineWrites(c.engineOpcode, {}), c.line);
        // And the engine takes Codewick's packet as the command it is.
        EXPECT_TRUE(hw::msgIntact(c.codewick));
        EXPECT_EQ(hw::msgOpcode(c.codewick), c.engineOpcode);
    }
}

struct ParamCase {
    const char* name;
    Bytes codewick;                   // Codewick's packet, as its encoder fills it
    Bytes run;                        // the same parameters as engine entries
    std::vector<std::uint16_t> read;  // parameters to read back from the engine
    Bytes line;
};

std::vector<ParamCase> paramCases() {
    cw::OneByteParamPacket oneByte;
    cw::fillOneByteParam(oneByte, 0x9C, 0x0B);
    cw::TwoByteParamPacket twoByte;
    cw::fillTwoByteParam(twoByte, 0xF0, 0x32, 0x02);
    cw::StreamParamPacket stream;
    EXPECT_EQ(cw::fillParamStream(stream, cw::kLinkInitializationTable), 0u);
    const Bytes table(cw::kLinkInitializationTable.begin(), cw::kLinkInitializationTable.end());
    return {
        {"0x9C set to 0x0B",
         lineBytes(oneByte.bytes),
         {0x9C, 0x0B},
         {0x9C},
         {0x07, 0xC6, 0x04, 0x00, 0xFF, 0x9C, 0x0B, 0xFD, 0x89}},
        {"0xF032 set to 0x02",
         lineBytes(twoByte.bytes),
         {0xF0, 0x32, 0x02},
         {0xF032},
         {0x08, 0xC6, 0x04, 0x00, 0xFF, 0xF0, 0x32, 0x02, 0xFD, 0x0B}},
        {"link initialisation stream",
         lineBytes(stream.bytes),
         table,
         {0x9F, 0xEE, 0x80, 0x8A, 0x5E, 0xEC, 0x9E, 0xEF, 0x9B, 0xF000, 0xF002, 0xF003, 0xF022},
         {0x23, 0xC6, 0x04, 0x00, 0xFF, 0x9F, 0x01, 0xEE, 0x01, 0x80, 0x01, 0x8A, 0x08,
          0x5E, 0x01, 0xEC, 0x01, 0x9E, 0x04, 0xEF, 0x14, 0x9B, 0x14, 0xF0, 0x00, 0x00,
          0xF0, 0x02, 0x00, 0xF0, 0x03, 0x00, 0xF0, 0x22, 0x00, 0xF3, 0xEB}},
    };
}

TEST(LineAgreementTest, BothSidesWriteTheWorkedParameterPackets) {
    for (const auto& c : paramCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.codewick, c.line);
        Bytes payload{0xFF};  // no beep
        payload.insert(payload.end(), c.run.begin(), c.run.end());
        EXPECT_EQ(engineWrites(hw::OP_PARAM_WRITE, payload), c.line);
    }
}

TEST(LineAgreementTest, TheEngineTakesCodewicksParameterPackets) {
    for (const auto& c : paramCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(hw::msgIntact(c.codewick));
        ASSERT_EQ(hw::msgOpcode(c.codewick), hw::OP_PARAM_WRITE);
        hw::EngineParameters parameters;
        ASSERT_TRUE(parameters.applyRun(hw::msgPayload(c.codewick, 1)).accepted);
        // Each parameter holds the value that follows its number in the run.
        std::size_t at = 0;
        for (const std::uint16_t number : c.read) {
            at += number > 0xFF ? 2 : 1;
            EXPECT_EQ(parameters.get(number), c.run[at]) << std::hex << number;
            ++at;
        }
    }
}

// --- What the engine writes, as Codewick reads it ---

TEST(LineAgreementTest, CodewickTakesTheEnginesReplies) {
    hw::EngineMessage out{};
    for (const std::uint8_t opcode : {hw::OP_ACK, hw::OP_NAK}) {
        const std::size_t size = hw::writeMessage(out, {.opcode = opcode});
        ASSERT_EQ(size, 6u);
        EXPECT_EQ(cw::PacketChecksum(out.data(), true), 0u);
        EXPECT_EQ(cw::packetOpcode(out), opcode == hw::OP_ACK ? cw::CMD_ACK : cw::CMD_NAK);
    }
    const std::string revision = "TVK-SE 07.12 R3";
    hw::writeMessage(out, {.opcode = hw::OP_REVISION_REPORT},
                     {reinterpret_cast<const std::uint8_t*>(revision.data()), revision.size()});
    EXPECT_EQ(cw::PacketChecksum(out.data(), true), 0u);
    const auto text = cw::revisionText(out);
    EXPECT_EQ(std::string(text.begin(), text.end()), revision);
}

TEST(LineAgreementTest, CodewickJoinsTheEnginesPiecesOfABarcode) {
    struct Case {
        const char* name;
        std::size_t dataSize;
        std::size_t pieceSize;
        std::size_t pieces;
    };
    const Case cases[] = {
        {"one piece", 7, hw::kMaxDecodePieceData, 1},
        {"a byte a piece", 5, 1, 5},
        {"full pieces", 500, hw::kMaxDecodePieceData, 2},
        {"a short last piece", 600, hw::kMaxDecodePieceData, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data(c.dataSize);
        for (std::size_t i = 0; i < data.size(); ++i) {
            data[i] = static_cast<std::uint8_t>('A' + i % 26);
        }
        hw::EngineParameters parameters;  // factory framing: the data alone
        hw::EngineDecodeTransfer transfer;
        transfer.start(0x11, data, parameters, c.pieceSize);
        Bytes joined;
        std::size_t pieces = 0;
        bool more = true;
        while (more) {
            hw::EngineMessage out{};
            ASSERT_GT(transfer.buildPacket(out), 0u);
            ++pieces;
            const bool last = !transfer.advance();
            EXPECT_EQ(cw::PacketChecksum(out.data(), true), 0u);
            EXPECT_EQ(cw::packetOpcode(out), cw::DECODE_DATA);
            EXPECT_EQ(cw::decodeCodeType(out), 0x11);
            // Codewick reads "more follow" on every piece but the last.
            more = cw::decodeDataContinues(out);
            EXPECT_EQ(more, !last);
            const auto piece = cw::decodeData(out);
            joined.insert(joined.end(), piece.begin(), piece.end());
        }
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(joined, data);
    }
}

// --- Every length both ways ---

TEST(LineAgreementTest, EachSideTakesTheOthersCheckWordAtEveryLength) {
    for (std::size_t payload = 0; payload <= hw::kMsgMaxPayload; ++payload) {
        SCOPED_TRACE(payload);
        Bytes data(payload);
        for (std::size_t i = 0; i < payload; ++i) {
            data[i] = static_cast<std::uint8_t>(0xFF - i * 7);
        }
        // The engine writes, Codewick verifies.
        hw::EngineMessage engine{};
        const std::size_t size =
            hw::writeMessage(engine, {.opcode = hw::OP_DECODE_REPORT, .status = 0xFF}, data);
        ASSERT_EQ(size, payload + 6);
        ASSERT_EQ(cw::PacketChecksum(engine.data(), true), 0u);

        // Codewick writes the same bytes, the engine verifies, and both agree to the byte.
        cw::ReceiveBuffer codewick{};
        std::copy(engine.begin(), engine.begin() + static_cast<long>(size - 2), codewick.begin());
        ASSERT_EQ(cw::PacketChecksum(codewick.data(), false), 0u);
        ASSERT_TRUE(hw::msgIntact(std::span(codewick).first(size)));
        ASSERT_EQ(Bytes(codewick.begin(), codewick.begin() + static_cast<long>(size)),
                  Bytes(engine.begin(), engine.begin() + static_cast<long>(size)));
    }
}

}  // namespace
