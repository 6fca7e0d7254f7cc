// Reading the packets of one scan against an engine played by the test: pieces joined in
// order, each valid DECODE_DATA packet acknowledged, rejected packets answered with CMD_NAK and
// the second rejection ending the scan, the no-read message found behind the prefix as the data
// format says, and a barcode longer than the decode area cut at its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codewick/engine/opcodes.h"
#include "codewick/engine/packet.h"
#include "codewick/scanning/decode_reader.h"
#include "sim/hw/serial/serial_end.h"
#include "tests/codewick/engine/engine_rig.h"

namespace codewick::scanning {
namespace {

using engine::LinkError;
using Packet = std::vector<std::uint8_t>;

constexpr std::uint8_t kMore = 0x02;
constexpr std::uint8_t kEventOpcode = 0xF6;

Packet packet(std::uint8_t opcode, std::uint8_t status, std::uint8_t codeType,
              const std::string& data, bool withCodeType = true) {
    Packet bytes{0, opcode, 0x00, status};
    if (withCodeType) {
        bytes.push_back(codeType);
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes[0] = static_cast<std::uint8_t>(bytes.size());
    bytes.resize(bytes.size() + 2);
    engine::PacketChecksum(bytes.data(), false);
    return bytes;
}
Packet decode(std::uint8_t status, std::uint8_t codeType, const std::string& data) {
    return packet(engine::DECODE_DATA, status, codeType, data);
}
Packet corrupted(Packet bytes) {
    bytes.back() ^= 0xFF;
    return bytes;
}
Packet event() {
    return packet(kEventOpcode, 0, 0x01, "");
}

// The engine's end of the line, played from a script: CTS is always given, the first packet goes
// out at once and each next one when the host has sent its answer and dropped RTS, as a real
// engine waits for the host's answer to each piece.
class ScriptedEngine final : public sim::hw::SerialEndListener {
public:
    ScriptedEngine(sim::hw::SerialEnd& end, std::vector<Packet> script)
        : end_(end), script_(std::move(script)) {
        end_.setListener(this);
        end_.setRts(true);
    }
    ~ScriptedEngine() override { end_.setListener(nullptr); }

    // The host's own RTS changes before the scan (opening the port) are none of the script's.
    void start() {
        started_ = true;
        hostRtsWas_ = end_.cts();
        sendNext();
    }

    void bytesArrived() override {
        std::uint8_t bytes[64];
        while (const std::size_t n = end_.receive(bytes)) {
            received_.insert(received_.end(), bytes, bytes + n);
        }
        // The host answers with six-byte packets.
        while (received_.size() >= 6) {
            answers.push_back(received_[1] == engine::CMD_ACK   ? "ACK"
                              : received_[1] == engine::CMD_NAK ? "NAK"
                                                                : "other");
            received_.erase(received_.begin(), received_.begin() + 6);
        }
    }
    void modemLinesChanged() override {
        const bool hostRts = end_.cts();
        if (started_ && hostRtsWas_ && !hostRts) {
            sendNext();
        }
        hostRtsWas_ = hostRts;
    }

    std::vector<std::string> answers;

private:
    void sendNext() {
        if (next_ < script_.size()) {
            end_.send(script_[next_++]);
        }
    }

    sim::hw::SerialEnd& end_;
    std::vector<Packet> script_;
    std::size_t next_ = 0;
    std::vector<std::uint8_t> received_;
    bool started_ = false;
    bool hostRtsWas_ = false;
};

struct Read {
    LinkError code = LinkError::Ok;
    LinkError kept = LinkError::Ok;
    std::string data;
    std::size_t length = 0;
    std::uint8_t codeType = 0;
    bool truncated = false;
    bool terminated = false;
    std::vector<std::string> answers;
    std::vector<std::u16string> debug;
};

// The record's data format with a NULL prefix character; `framing` is what the engine was told.
Read readScript(std::vector<Packet> script, std::uint8_t dataFormat = 0,
                settings::EngineFraming framing = {}) {
    engine::testing::PodRig rig;
    ScriptedEngine scripted(rig.line.device(), std::move(script));
    settings::SettingsRecord record;
    record[settings::dataFormat] = dataFormat;
    Read read;
    rig.runner.run([&](platform::System& system) {
        engine::testing::EngineObjects objects(system, rig.ui);
        if (!objects.pod.OpenBarcodePod()) {
            return 1u;
        }
        rig.runner.sim.handheld().debugLog().clear();
        DecodeReader reader(system, objects.link, record, &framing);
        DecodedResult result;
        scripted.start();
        read.code = reader.ReadDecodeResult(300, result);
        read.kept = objects.link.lastLinkError();
        read.data.assign(reinterpret_cast<const char*>(result.data()), result.length());
        read.length = result.length();
        read.codeType = result.codeType();
        read.truncated = result.truncated();
        read.terminated = result.data()[result.length()] == 0;
        return 0u;
    });
    read.answers = scripted.answers;
    read.debug = rig.debugTexts();
    return read;
}

TEST(DecodeReaderTest, ReadsTheScanAsTheEngineSendsIt) {
    struct Case {
        const char* name;
        std::vector<Packet> script;
        std::uint8_t dataFormat;
        LinkError code;
        std::string data;
        std::uint8_t codeType;
        std::vector<std::string> answers;
    };
    const Case cases[] = {
        {"pieces joined in order, the last one's code type",
         {decode(kMore, 0x99, "ABC"), decode(kMore, 0x99, "DEF"), decode(0, 0x03, "GH")},
         0,
         LinkError::Ok,
         "ABCDEFGH",
         0x03,
         {"ACK", "ACK", "ACK"}},
        {"a piece without data still ends the barcode",
         {decode(kMore, 0x08, "12"), decode(0, 0x08, "")},
         0,
         LinkError::Ok,
         "12",
         0x08,
         {"ACK", "ACK"}},
        {"a bad checksum is rejected and the next packet read",
         {corrupted(decode(0, 0x01, "XX")), decode(0, 0x01, "OK")},
         0,
         LinkError::Ok,
         "OK",
         0x01,
         {"NAK", "ACK"}},
        {"an event before the data is rejected once",
         {event(), decode(0, 0x01, "OK")},
         0,
         LinkError::Ok,
         "OK",
         0x01,
         {"NAK", "ACK"}},
        {"two bad checksums end the scan",
         {corrupted(decode(0, 0x01, "X")), corrupted(decode(0, 0x01, "X"))},
         0,
         LinkError::BadChecksum,
         "",
         0,
         {"NAK", "NAK"}},
        {"two packets of another kind end the scan",
         {event(), event()},
         0,
         LinkError::UnexpectedPacket,
         "",
         0x01,
         {"NAK", "NAK"}},
        {"the second rejection names the scan's end: unexpected",
         {corrupted(decode(0, 0x01, "X")), event()},
         0,
         LinkError::UnexpectedPacket,
         "",
         0x01,
         {"NAK", "NAK"}},
        {"the second rejection names the scan's end: bad checksum",
         {event(), corrupted(decode(0, 0x01, "X"))},
         0,
         LinkError::BadChecksum,
         "",
         0x01,
         {"NAK", "NAK"}},
        {"no-read message", {decode(0, 0x00, "NR")}, 0, LinkError::NoRead, "NR", 0, {"ACK"}},
        {"no-read message behind the prefix",
         {decode(0, 0x00, "#NR\r")},
         5,
         LinkError::NoRead,
         "#NR\r",
         0,
         {"ACK"}},
        {"the same packet is data without a prefix in the format",
         {decode(0, 0x01, "#NR\r")},
         0,
         LinkError::Ok,
         "#NR\r",
         0x01,
         {"ACK"}},
        {"with a prefix in the format the first two bytes are not looked at",
         {decode(0, 0x01, "NRX")},
         4,
         LinkError::Ok,
         "NRX",
         0x01,
         {"ACK"}},
        {"only the last piece decides",
         {decode(kMore, 0, "NR"), decode(0, 0x01, "AB")},
         0,
         LinkError::Ok,
         "NRAB",
         0x01,
         {"ACK", "ACK"}},
        {"a later piece that begins like the no-read message is data",
         {decode(kMore, 0x03, "AB"), decode(0, 0x03, "NRMm")},
         0,
         LinkError::Ok,
         "ABNRMm",
         0x03,
         {"ACK", "ACK"}},
        {"nothing arrives", {}, 0, LinkError::NothingReceived, "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = readScript(c.script, c.dataFormat);
        EXPECT_EQ(read.code, c.code);
        EXPECT_EQ(read.kept, c.code);
        EXPECT_EQ(read.data, c.data);
        EXPECT_EQ(read.codeType, c.codeType);
        EXPECT_EQ(read.answers, c.answers);
        EXPECT_TRUE(read.terminated);
        EXPECT_FALSE(read.truncated);
    }
}

// After a failed send of the data format the engine may frame as before or as the record says:
// its no-read message is found in either place rather than typed as a barcode. The record's
// prefix character here is NULL.
TEST(DecodeReaderTest, WhileTheFramingIsInDoubtTheNoReadIsFoundWithOrWithoutThePrefix) {
    struct Case {
        const char* name;
        std::string data;
        std::uint8_t dataFormat;
        LinkError inDoubt;
        LinkError settled;  // the engine known to frame as the record says
    };
    const Case cases[] = {
        {"a prefix layout in the record, none in the engine", "NR\r", 5, LinkError::NoRead,
         LinkError::Ok},
        {"no prefix in the record, the engine's first", std::string("\0NR\r", 4), 1,
         LinkError::NoRead, LinkError::Ok},
        {"no prefix in the record, another character first", "#NR\r", 1, LinkError::Ok,
         LinkError::Ok},
        {"the no-read where the record puts it", "\tNR", 4, LinkError::NoRead, LinkError::NoRead},
        {"data is still data", "ANRB", 0, LinkError::Ok, LinkError::Ok},
    };
    settings::EngineFraming inDoubt;
    inDoubt.settingSent(0xEB, 5, engine::code(LinkError::NoAck));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readScript({decode(0, 0x03, c.data)}, c.dataFormat, inDoubt).code, c.inDoubt);
        EXPECT_EQ(readScript({decode(0, 0x03, c.data)}, c.dataFormat).code, c.settled);
    }
}

// A loaded profile is in the record before the full apply's third stream tells the engine: a
// scan between the streams gets the data framed as the engine was last told, and its no-read
// message is found there. The record's prefix character is NULL.
TEST(DecodeReaderTest, TheNoReadIsFoundWhereTheEngineLastToldPutsIt) {
    struct Case {
        const char* name;
        std::string data;
        std::uint8_t recordFormat;
        std::uint8_t toldFormat;
        std::uint8_t toldPrefix;
        LinkError code;
    };
    const Case cases[] = {
        {"the engine's prefix first, none in the record", "#NR\r", 1, 5, '#', LinkError::NoRead},
        {"the engine's prefix first, the record's format without suffixes", "#NR", 0, 4, '#',
         LinkError::NoRead},
        {"another character than the engine's prefix is data", "ANR\r", 1, 5, '#',
         LinkError::Ok},
        {"a prefix in the record, none in the engine", "NR\r", 5, 1, '#', LinkError::NoRead},
        {"both put a prefix first: the record's rule alone", "#NR\r", 7, 5, '#',
         LinkError::NoRead},
        {"neither puts a prefix first: the record's rule alone", "#NR\r", 1, 3, '#',
         LinkError::Ok},
        {"data is still data", "AB12\r", 5, 1, '#', LinkError::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::EngineFraming told;
        const std::uint8_t stream[] = {0x69, c.toldPrefix, 0xEB, c.toldFormat};
        told.streamSent(stream, 0);
        EXPECT_EQ(readScript({decode(0, 0x03, c.data)}, c.recordFormat, told).code, c.code);
    }
}

TEST(DecodeReaderTest, ABarcodeLongerThanTheAreaIsCutAtItsEndAndStillAcknowledged) {
    std::vector<Packet> script;
    std::string sent;
    constexpr int kPieces = 33;  // 8250 bytes
    for (int i = 0; i < kPieces; ++i) {
        const std::string piece(250, static_cast<char>('A' + i % 26));
        sent += piece;
        script.push_back(decode(i + 1 < kPieces ? kMore : 0, 0x1B, piece));
    }
    const Read read = readScript(script);
    EXPECT_EQ(read.code, LinkError::Ok);
    EXPECT_EQ(read.length, kMaxDecodedData);
    EXPECT_EQ(read.data, sent.substr(0, kMaxDecodedData));
    EXPECT_TRUE(read.truncated);
    EXPECT_TRUE(read.terminated);
    EXPECT_EQ(read.codeType, 0x1B);
    EXPECT_EQ(read.answers, std::vector<std::string>(kPieces, "ACK"));
    EXPECT_EQ(read.debug,
              std::vector<std::u16string>{u"ReadDecodeResult: data cut to 8095 bytes\r\n"});
}

}  // namespace
}  // namespace codewick::scanning
