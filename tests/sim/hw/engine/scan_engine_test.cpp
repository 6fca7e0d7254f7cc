#include "sim/hw/engine/scan_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codewick/engine/fixed_packets.h"
#include "codewick/engine/opcodes.h"
#include "codewick/engine/packet.h"
#include "codewick/engine/param_packets.h"
#include "sim/kernel/scheduler.h"

namespace sim::hw {
namespace {

using namespace codewick::engine;
using kernel::Micros;
using kernel::millis;
using Bytes = std::vector<std::uint8_t>;

// --- Packets ---

Bytes framed(std::uint8_t opcode, std::uint8_t source, std::uint8_t status, const Bytes& data) {
    Bytes packet{static_cast<std::uint8_t>(kHeaderSize + data.size()), opcode, source, status};
    packet.insert(packet.end(), data.begin(), data.end());
    packet.resize(packet.size() + kChecksumSize);
    PacketChecksum(packet.data(), false);
    return packet;
}

Bytes hostPacket(std::uint8_t opcode, const Bytes& data = {}) {
    return framed(opcode, kHostSource, kHostStatus, data);
}

Bytes fixed(const FixedPacket& packet) {
    return {packet.begin(), packet.end()};
}

// PARAM_SEND with the beep code and the given stream.
Bytes paramPacket(const Bytes& stream) {
    Bytes data{kNoBeep};
    data.insert(data.end(), stream.begin(), stream.end());
    return hostPacket(PARAM_SEND, data);
}

Bytes enginePacket(std::uint8_t opcode, std::uint8_t status = 0, const Bytes& data = {}) {
    return framed(opcode, kEngineSource, status, data);
}

Bytes text(std::string_view chars) {
    return {chars.begin(), chars.end()};
}

// DECODE_DATA as the engine sends it: code type, then data.
Bytes decodePacket(std::uint8_t codeType, std::string_view data, bool more = false) {
    Bytes field{codeType};
    field.insert(field.end(), data.begin(), data.end());
    return enginePacket(DECODE_DATA, more ? kContinuationBit : 0, field);
}

const Bytes kAck = enginePacket(CMD_ACK);
const Bytes kNak = enginePacket(CMD_NAK);

// --- A line end the test holds the other side of ---

// Records what the engine sends, with its times and rate, and lets the test play the host:
// deliver bytes and move the host's RTS (the engine's CTS). Bytes take 10 bits each at the
// engine's rate.
class FakeLine final : public SerialEnd {
public:
    struct Sent {
        Micros start;
        Micros left;
        std::uint32_t rate;
        Bytes bytes;
    };
    struct Edge {
        Micros time;
        bool high;
        friend bool operator==(const Edge&, const Edge&) = default;
    };
    struct RateChange {
        Micros time;
        std::uint32_t baud;
        friend bool operator==(const RateChange&, const RateChange&) = default;
    };

    explicit FakeLine(kernel::Scheduler& scheduler) : scheduler_(scheduler) {}

    void setRate(std::uint32_t baud) override {
        rate_ = baud;
        rates.push_back({scheduler_.now(), baud});
    }
    std::uint32_t rate() const override { return rate_; }
    void setRts(bool high) override {
        if (high != rts_) {
            rtsEdges.push_back({scheduler_.now(), high});
        }
        rts_ = high;
    }
    bool rts() const override { return rts_; }
    void setDtr(bool high) override { dtr_ = high; }
    bool dtr() const override { return dtr_; }
    bool cts() const override { return hostRts_; }
    bool dsr() const override { return true; }

    Micros send(std::span<const std::uint8_t> bytes) override {
        const Micros start = sendingUntil();
        busyUntil_ = start + bytes.size() * 10 * kernel::kMicrosPerSecond / rate_;
        sent.push_back({start, busyUntil_, rate_, Bytes(bytes.begin(), bytes.end())});
        return busyUntil_;
    }
    Micros sendingUntil() const override { return std::max(busyUntil_, scheduler_.now()); }

    std::size_t available() const override { return received_.size(); }
    std::size_t receive(std::span<std::uint8_t> out) override {
        const std::size_t count = std::min(out.size(), received_.size());
        std::copy_n(received_.begin(), count, out.begin());
        received_.erase(received_.begin(), received_.begin() + static_cast<long>(count));
        return count;
    }
    Micros lastArrival() const override { return lastArrival_; }
    void discardReceived() override { received_.clear(); }
    void setListener(SerialEndListener* listener) override { listener_ = listener; }

    // --- The host's side ---
    void deliver(const Bytes& bytes) {
        received_.insert(received_.end(), bytes.begin(), bytes.end());
        lastArrival_ = scheduler_.now();
        if (listener_ != nullptr) {
            listener_->bytesArrived();
        }
    }
    void setHostRts(bool high) {
        hostRts_ = high;
        if (listener_ != nullptr) {
            listener_->modemLinesChanged();
        }
    }

    std::vector<Sent> sent;
    std::vector<Edge> rtsEdges;
    std::vector<RateChange> rates;

private:
    kernel::Scheduler& scheduler_;
    std::uint32_t rate_ = 9600;
    bool rts_ = false;
    bool dtr_ = false;
    bool hostRts_ = false;
    Micros busyUntil_ = 0;
    Micros lastArrival_ = 0;
    std::deque<std::uint8_t> received_;
    SerialEndListener* listener_ = nullptr;
};

// Wire time of n bytes.
constexpr Micros wire(std::size_t bytes, std::uint32_t baud = 9600) {
    return bytes * 10 * kernel::kMicrosPerSecond / baud;
}

constexpr Micros kProcessing = millis(1);
constexpr Micros kDecode = millis(50);

// The engine on a fake line and a real set of pod lines, on one scheduler.
struct Bench {
    explicit Bench(EngineOptions options = {}) : engine(scheduler, line, pod, options) {}

    Micros now() const { return scheduler.now(); }
    void runFor(Micros duration) { scheduler.runFor(duration); }
    void runTo(Micros time) { scheduler.runFor(time - now()); }
    void deliver(const Bytes& bytes) { line.deliver(bytes); }

    // The host's handshake around a packet: RTS up, 10 ms, the packet, 10 ms, RTS down.
    // Returns the time the packet arrived.
    Micros exchange(const Bytes& packet) {
        line.setHostRts(true);
        runFor(millis(10));
        deliver(packet);
        const Micros arrived = now();
        runFor(millis(10));
        line.setHostRts(false);
        return arrived;
    }

    // The lines as the handheld sets them for a pod in use: wake line held high.
    void podInUse() {
        pod.QXSetGPIO(0x604, 0x704);
        pod.QXSetGPIODirection(0x704, 0x1F04);
    }
    void wakePulse() {
        pod.QXSetGPIO(0, 0x400);
        runFor(millis(1));
        pod.QXSetGPIO(0x400, 0x400);
    }
    bool readyLineHigh() const { return pod.line(kEngineReadyLine).inputLevel; }

    std::vector<Bytes> sentBytes() const {
        std::vector<Bytes> out;
        for (const auto& packet : line.sent) {
            out.push_back(packet.bytes);
        }
        return out;
    }

    kernel::Scheduler scheduler;
    FakeLine line{scheduler};
    PodLines pod;
    ScanEngine engine;
};

// --- Handshake ---

TEST(ScanEngineTest, RaisesCtsAfterHostRtsAndDropsItWithIt) {
    struct Case {
        const char* name;
        Micros delay;
    };
    const Case cases[] = {{"default", 200}, {"configured", 750}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench({.ctsDelay = c.delay});
        bench.runTo(millis(5));
        bench.line.setHostRts(true);
        bench.runFor(c.delay - 1);
        EXPECT_FALSE(bench.line.rts());
        bench.runFor(1);
        EXPECT_TRUE(bench.line.rts());
        bench.runTo(millis(20));
        bench.line.setHostRts(false);
        EXPECT_EQ(bench.line.rtsEdges,
                  (std::vector<FakeLine::Edge>{{millis(5) + c.delay, true}, {millis(20), false}}));
    }
}

TEST(ScanEngineTest, NeverRaisesCtsWhenFaulty) {
    Bench bench;
    bench.engine.faults().neverRaiseCts = true;
    bench.line.setHostRts(true);
    bench.runFor(kernel::seconds(2));
    EXPECT_TRUE(bench.line.rtsEdges.empty());
}

// --- Commands ---

TEST(ScanEngineTest, AcknowledgesEveryCommandAfterItsProcessingDelay) {
    struct Case {
        const char* name;
        Bytes command;
    };
    OneByteParamPacket oneByte;
    fillOneByteParam(oneByte, 0x88, 50);
    const Case cases[] = {
        {"AIM_ON", fixed(packets::AIM_ON)},
        {"AIM_OFF", fixed(packets::AIM_OFF)},
        {"SCAN_ENABLE", fixed(packets::SCAN_ENABLE)},
        {"START_DECODE", fixed(packets::START_DECODE)},
        {"STOP_DECODE", fixed(packets::STOP_DECODE)},
        {"PARAM_SEND", {oneByte.bytes.begin(), oneByte.bytes.end()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        const Micros arrived = bench.exchange(c.command);
        ASSERT_EQ(bench.line.sent.size(), 1u);
        EXPECT_EQ(bench.line.sent[0].bytes, kAck);
        EXPECT_EQ(bench.line.sent[0].start, arrived + kProcessing);
    }
}

TEST(ScanEngineTest, AimingFollowsTheAimCommands) {
    Bench bench;
    EXPECT_FALSE(bench.engine.aiming());
    bench.exchange(fixed(packets::AIM_ON));
    EXPECT_TRUE(bench.engine.aiming());
    bench.exchange(fixed(packets::AIM_OFF));
    EXPECT_FALSE(bench.engine.aiming());
}

TEST(ScanEngineTest, RefusesPacketsItCannotTake) {
    struct Case {
        const char* name;
        Bytes packet;
    };
    Bytes badChecksum = fixed(packets::START_DECODE);
    badChecksum.back() ^= 0x01;
    const Case cases[] = {
        {"bad checksum", badChecksum},
        {"unknown opcode", hostPacket(0x77)},
        {"parameters without beep code", hostPacket(PARAM_SEND)},
        {"stream cut inside a one-byte entry", paramPacket({0x88, 50, 0x9C})},
        {"stream cut inside a two-byte entry", paramPacket({0x88, 50, 0xF0, 0x32})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        bench.exchange(c.packet);
        bench.runFor(kernel::seconds(4));
        EXPECT_EQ(bench.sentBytes(), std::vector<Bytes>{kNak});
        EXPECT_EQ(bench.engine.parameter(0x88), 30);
        EXPECT_EQ(bench.engine.decodeRequests(), 0u);
    }
}

TEST(ScanEngineTest, FindsPacketsAfterNoiseAndDropsAStalledOne) {
    Bench bench;
    bench.deliver({0x00, 0x02});              // cannot start a packet
    bench.deliver({0x07, PARAM_SEND, 0x04});  // stops short
    bench.runFor(millis(25));                 // longer than the byte time-out
    bench.deliver(fixed(packets::AIM_ON));
    bench.runFor(millis(10));
    EXPECT_EQ(bench.sentBytes(), std::vector<Bytes>{kAck});
    EXPECT_TRUE(bench.engine.aiming());
}

// --- Parameters ---

TEST(ScanEngineTest, KeepsParametersOfEveryLayout) {
    Bench bench;
    EXPECT_EQ(bench.engine.parameter(0x88), 30);
    EXPECT_EQ(bench.engine.parameter(0xF032), 2);
    EXPECT_EQ(bench.engine.parameter(0xF000), 0);

    OneByteParamPacket oneByte;
    fillOneByteParam(oneByte, 0x88, 50);
    TwoByteParamPacket twoByte;
    fillTwoByteParam(twoByte, 0xF0, 0x32, 0x00);
    // The link initialisation table, then a mixed run of short and long entries.
    const Bytes stream = {0x9F, 0x01, 0xEE, 0x01, 0x80, 0x01, 0x8A, 0x08, 0x5E, 0x01, 0xEC,
                          0x01, 0x9E, 0x04, 0xEF, 0x14, 0x9B, 0x14, 0xF0, 0x00, 0x07, 0xF0,
                          0x02, 0x00, 0xF1, 0x4A, 0x02, 0x0D, 0x01, 0xF0, 0x22, 0x05};
    StreamParamPacket streamPacket;
    ASSERT_EQ(fillParamStream(streamPacket, stream), 0u);
    const Bytes packetsSent[] = {
        {oneByte.bytes.begin(), oneByte.bytes.end()},
        {twoByte.bytes.begin(), twoByte.bytes.end()},
        {streamPacket.bytes.begin(), streamPacket.bytes.begin() + stream.size() + 7},
    };
    for (const auto& packet : packetsSent) {
        bench.exchange(packet);
    }
    EXPECT_EQ(bench.sentBytes(), (std::vector<Bytes>{kAck, kAck, kAck}));

    const ParameterValue expected[] = {
        {0x88, 50},  {0xF032, 0}, {0x9F, 0x01}, {0x8A, 0x08}, {0x9B, 0x14},
        {0xF000, 7}, {0xF002, 0}, {0xF14A, 2},  {0x0D, 1},    {0xF022, 5},
    };
    for (const auto& entry : expected) {
        SCOPED_TRACE(entry.number);
        EXPECT_EQ(bench.engine.parameter(entry.number), entry.value);
    }
}

TEST(ScanEngineTest, SwitchesRateOnlyOnceItsAcknowledgementHasLeft) {
    struct Case {
        const char* name;
        Bytes packet;
        bool ignoreRateChange;
        std::uint32_t rateAfter;
    };
    const Case cases[] = {
        {"one-byte layout", paramPacket({0x9C, 0x0B}), false, 115200},
        {"inside a stream", paramPacket({0x88, 40, 0x9C, 0x0B, 0xF0, 0x32, 0x00}), false, 115200},
        {"engine ignoring it", paramPacket({0x9C, 0x0B}), true, 9600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        bench.engine.faults().ignoreRateChange = c.ignoreRateChange;
        const Micros arrived = bench.exchange(c.packet);
        ASSERT_EQ(bench.line.sent.size(), 1u);
        const auto& ack = bench.line.sent[0];
        EXPECT_EQ(ack.bytes, kAck);
        EXPECT_EQ(ack.rate, 9600u);
        EXPECT_EQ(ack.left, arrived + kProcessing + wire(6));
        EXPECT_EQ(bench.engine.parameter(0x9C), 0x0B);
        EXPECT_EQ(bench.engine.rate(), c.rateAfter);
        std::vector<FakeLine::RateChange> rates{{0, 9600}};
        if (c.rateAfter != 9600) {
            rates.push_back({ack.left, c.rateAfter});
        }
        EXPECT_EQ(bench.line.rates, rates);
    }
}

// --- Revision ---

TEST(ScanEngineTest, AnswersTheRevisionRequestOnceTheHostHasDroppedRts) {
    struct Case {
        const char* name;
        std::string revision;  // empty: the engine's own
    };
    const Case cases[] = {{"default text", ""}, {"configured text", "REV 2.01 BUILD 7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        if (!c.revision.empty()) {
            ASSERT_TRUE(bench.engine.setRevision(c.revision));
        }
        const Micros arrived = bench.exchange(fixed(packets::REQUEST_REVISION));
        bench.runFor(millis(100));
        // No acknowledgement: the revision packet is the whole answer.
        ASSERT_EQ(bench.line.sent.size(), 1u);
        EXPECT_EQ(bench.line.sent[0].bytes,
                  enginePacket(kRevisionReplyOpcode, 0, text(bench.engine.revision())));
        EXPECT_EQ(bench.line.sent[0].start, arrived + millis(10) + kProcessing);
    }
}

TEST(ScanEngineTest, RefusesARevisionTooLongForOnePacket) {
    Bench bench;
    EXPECT_TRUE(bench.engine.setRevision(std::string(kMaxEnginePacketData, 'R')));
    EXPECT_FALSE(bench.engine.setRevision(std::string(kMaxEnginePacketData + 1, 'X')));
    EXPECT_EQ(bench.engine.revision(), std::string(kMaxEnginePacketData, 'R'));
}

// --- Decoding ---

// START_DECODE with the host's RTS low, as after its handshake; returns its arrival.
Micros startDecode(Bench& bench) {
    bench.runTo(millis(10));
    bench.deliver(fixed(packets::START_DECODE));
    return bench.now();
}

TEST(ScanEngineTest, DeliversAPresentedBarcodeAfterTheDecodeDelay) {
    Bench bench;
    ASSERT_TRUE(bench.engine.presentBarcode("Code 128", "ABC-123"));
    const Micros arrived = startDecode(bench);
    bench.runFor(millis(100));
    ASSERT_EQ(bench.line.sent.size(), 2u);
    EXPECT_EQ(bench.line.sent[0].bytes, kAck);
    EXPECT_EQ(bench.line.sent[1].bytes, decodePacket(0x03, "ABC-123"));
    EXPECT_EQ(bench.line.sent[1].start, arrived + kProcessing + kDecode);
    bench.deliver(fixed(packets::CMD_ACK));
    bench.runFor(millis(500));
    EXPECT_EQ(bench.line.sent.size(), 2u);
    EXPECT_EQ(bench.engine.decodes(), 1u);
    EXPECT_EQ(bench.engine.noReads(), 0u);
}

TEST(ScanEngineTest, FramesDataByItsOwnParameters) {
    struct Case {
        std::uint8_t format;
        std::string_view expected;
    };
    // Prefix '#', suffix 1 CR, suffix 2 Tab. Format 8 is above the list: its data still
    // stands behind a prefix, as the host reads it.
    const Case cases[] = {
        {0, "42"},    {1, "42\r"},  {2, "42\t"},    {3, "42\r\t"}, {4, "#42"},
        {5, "#42\r"}, {6, "#42\t"}, {7, "#42\r\t"}, {8, "#42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        Bench bench;
        bench.exchange(paramPacket({0x69, '#', 0x68, 0x0D, 0x6A, 0x09, 0xEB, c.format}));
        ASSERT_TRUE(bench.engine.presentBarcode("EAN-8", "42"));
        bench.exchange(fixed(packets::START_DECODE));
        bench.runFor(millis(100));
        ASSERT_EQ(bench.line.sent.size(), 3u);
        EXPECT_EQ(bench.line.sent[2].bytes, decodePacket(0x0A, c.expected));
    }
}

TEST(ScanEngineTest, SplitsALongBarcodeAndWaitsForEachAcknowledgement) {
    Bench bench({.maxPieceData = 4});
    ASSERT_TRUE(bench.engine.presentBarcode("PDF417", "ABCDEFGHIJ"));
    startDecode(bench);
    bench.runFor(millis(60));
    ASSERT_EQ(bench.line.sent.size(), 2u);
    EXPECT_EQ(bench.line.sent[1].bytes, decodePacket(0x11, "ABCD", true));

    // Nothing more until the host answers, well inside the answer time-out.
    bench.runFor(millis(80));
    EXPECT_EQ(bench.line.sent.size(), 2u);

    // The host's acknowledgement: the next piece follows its RTS drop.
    const Micros acked = bench.exchange(fixed(packets::CMD_ACK));
    bench.runFor(millis(5));
    ASSERT_EQ(bench.line.sent.size(), 3u);
    EXPECT_EQ(bench.line.sent[2].bytes, decodePacket(0x11, "EFGH", true));
    EXPECT_EQ(bench.line.sent[2].start, acked + millis(10) + kProcessing);

    bench.exchange(fixed(packets::CMD_ACK));
    bench.runFor(millis(5));
    ASSERT_EQ(bench.line.sent.size(), 4u);
    EXPECT_EQ(bench.line.sent[3].bytes, decodePacket(0x11, "IJ"));
    bench.exchange(fixed(packets::CMD_ACK));
    bench.runFor(kernel::seconds(1));
    EXPECT_EQ(bench.line.sent.size(), 4u);
    EXPECT_EQ(bench.engine.decodes(), 1u);
}

TEST(ScanEngineTest, ResendsARejectedPieceABoundedNumberOfTimes) {
    Bench bench({.maxResends = 2, .maxPieceData = 4});
    ASSERT_TRUE(bench.engine.presentBarcode("QR Code", "ABCDEF"));
    startDecode(bench);
    bench.runFor(millis(60));
    const Bytes first = decodePacket(0x1C, "ABCD", true);
    for (int nak = 0; nak < 3; ++nak) {
        bench.exchange(fixed(packets::CMD_NAK));
        bench.runFor(millis(5));
    }
    bench.runFor(kernel::seconds(1));
    // The piece, two resends, and then the engine gives the barcode up.
    EXPECT_EQ(bench.sentBytes(), (std::vector<Bytes>{kAck, first, first, first}));
}

TEST(ScanEngineTest, ResendsAPieceTheHostDoesNotAnswer) {
    Bench bench({.answerTimeout = millis(100), .maxResends = 1});
    ASSERT_TRUE(bench.engine.presentBarcode("Code 39", "X1"));
    startDecode(bench);
    bench.runFor(kernel::seconds(1));
    const Bytes piece = decodePacket(0x01, "X1");
    ASSERT_EQ(bench.sentBytes(), (std::vector<Bytes>{kAck, piece, piece}));
    EXPECT_EQ(bench.line.sent[2].start, bench.line.sent[1].left + millis(100));
}

TEST(ScanEngineTest, ReportsNoReadAtTheEndOfItsScanTime) {
    struct Case {
        const char* name;
        std::function<void(Bench&)> setUp;
        std::uint8_t dataFormat;
        std::string_view message;
    };
    const Case cases[] = {
        {"nothing presented", [](Bench&) {}, 0, "NR"},
        {"symbology disabled",
         [](Bench& bench) {
             bench.engine.setParameter(0x08, 0);
             bench.engine.presentBarcode("Code 128", "ABC");
         },
         0, "NR"},
        {"supplement not enabled",
         [](Bench& bench) { bench.engine.presentBarcode("EAN-13 + 2", "123456789012 12"); }, 0,
         "NR"},
        {"decoding slower than the scan time",
         [](Bench& bench) {
             bench.engine.options().decodeDelay = millis(500);
             bench.engine.presentBarcode("Code 128", "ABC");
         },
         0, "NR"},
        {"behind the prefix", [](Bench&) {}, 5, "#NR\r"},
        // The message is never split, however small the engine cuts a barcode.
        {"with one-byte decode packets",
         [](Bench& bench) { bench.engine.options().maxPieceData = 1; }, 5, "#NR\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        // Scan time 0.5 s, prefix '#', suffix 1 CR.
        bench.exchange(paramPacket({0x88, 5, 0x69, '#', 0x68, 0x0D, 0xEB, c.dataFormat}));
        c.setUp(bench);
        const Micros arrived = bench.exchange(fixed(packets::START_DECODE));
        bench.runFor(millis(550));
        ASSERT_EQ(bench.line.sent.size(), 3u);
        EXPECT_EQ(bench.line.sent[2].bytes, decodePacket(0x00, c.message));
        EXPECT_EQ(bench.line.sent[2].start, arrived + kProcessing + millis(500));
        EXPECT_EQ(bench.engine.noReads(), 1u);
        EXPECT_EQ(bench.engine.decodes(), 0u);
    }
}

TEST(ScanEngineTest, DecodesABarcodePresentedDuringTheScan) {
    Bench bench;
    const Micros arrived = startDecode(bench);
    bench.runFor(millis(300));
    ASSERT_TRUE(bench.engine.presentBarcode("Data Matrix", "LOT 7"));
    bench.runFor(millis(100));
    ASSERT_EQ(bench.line.sent.size(), 2u);
    EXPECT_EQ(bench.line.sent[1].bytes, decodePacket(0x1B, "LOT 7"));
    EXPECT_EQ(bench.line.sent[1].start, arrived + millis(300) + kDecode);
}

TEST(ScanEngineTest, StopDecodeEndsTheScan) {
    Bench bench;
    ASSERT_TRUE(bench.engine.presentBarcode("Code 128", "ABC"));
    startDecode(bench);
    bench.runFor(millis(20));
    bench.deliver(fixed(packets::STOP_DECODE));
    bench.runFor(kernel::seconds(4));
    EXPECT_EQ(bench.sentBytes(), (std::vector<Bytes>{kAck, kAck}));
    EXPECT_EQ(bench.engine.decodeRequests(), 1u);
    EXPECT_EQ(bench.engine.decodes(), 0u);
}

TEST(ScanEngineTest, RefusesBarcodesItCannotPresent) {
    Bench bench;
    EXPECT_FALSE(bench.engine.presentBarcode("Code 4711", "ABC"));
    EXPECT_FALSE(bench.engine.presentBarcode(0x0D, text("ABC")));
    EXPECT_FALSE(bench.engine.presentBarcode(0x03, Bytes(kMaxBarcodeData + 1, 'A')));
    EXPECT_FALSE(bench.engine.barcodePresented());
}

// --- Sleep, wake and power ---

TEST(ScanEngineTest, FallsAsleepWhenIdleAndWakesOnAPulse) {
    Bench bench({.idleTime = kernel::seconds(1), .wakeDelay = millis(2)});
    bench.podInUse();
    bench.exchange(fixed(packets::SCAN_ENABLE));
    const Micros quietFrom = bench.now();  // the host's RTS drop is the last traffic
    bench.runTo(quietFrom + kernel::seconds(1) - 1);
    EXPECT_FALSE(bench.engine.asleep());
    EXPECT_FALSE(bench.readyLineHigh());
    bench.runFor(1);
    EXPECT_TRUE(bench.engine.asleep());
    EXPECT_TRUE(bench.readyLineHigh());

    // Asleep: no CTS and no answer.
    bench.exchange(fixed(packets::AIM_ON));
    bench.runFor(millis(50));
    EXPECT_EQ(bench.line.sent.size(), 1u);
    EXPECT_EQ(bench.line.rtsEdges.size(), 2u);
    EXPECT_FALSE(bench.engine.aiming());

    const Micros pulse = bench.now();
    bench.wakePulse();
    bench.runTo(pulse + millis(2) - 1);
    EXPECT_TRUE(bench.readyLineHigh());
    bench.runFor(1);
    EXPECT_FALSE(bench.readyLineHigh());
    EXPECT_FALSE(bench.engine.asleep());
    bench.exchange(fixed(packets::AIM_ON));
    EXPECT_EQ(bench.line.sent.size(), 2u);
    EXPECT_TRUE(bench.engine.aiming());
}

TEST(ScanEngineTest, StaysAsleepWhenItNeverWakes) {
    Bench bench({.idleTime = millis(100)});
    bench.engine.faults().neverWake = true;
    bench.podInUse();
    bench.runFor(millis(200));
    ASSERT_TRUE(bench.engine.asleep());
    bench.wakePulse();
    bench.runFor(kernel::seconds(2));
    EXPECT_TRUE(bench.engine.asleep());
    EXPECT_TRUE(bench.readyLineHigh());
}

TEST(ScanEngineTest, StaysAwakeWhileDecoding) {
    Bench bench({.answerTimeout = kernel::kNever, .idleTime = millis(200)});
    ASSERT_TRUE(bench.engine.presentBarcode("Code 128", "ABC"));
    startDecode(bench);
    bench.runFor(kernel::seconds(2));
    EXPECT_FALSE(bench.engine.asleep());
    bench.deliver(fixed(packets::CMD_ACK));
    bench.runFor(kernel::seconds(1));
    EXPECT_TRUE(bench.engine.asleep());
}

TEST(ScanEngineTest, PowerDownResetsRateAndParameters) {
    Bench bench;
    bench.podInUse();
    bench.exchange(paramPacket({0x9C, 0x0B, 0x88, 77}));
    bench.exchange(fixed(packets::AIM_ON));
    ASSERT_EQ(bench.engine.rate(), 115200u);

    bench.pod.QXSetGPIO(0x100, 0x100);  // line 8 high: the pod is powered down
    EXPECT_FALSE(bench.engine.powered());
    EXPECT_EQ(bench.engine.rate(), 9600u);
    EXPECT_EQ(bench.engine.parameter(0x88), 30);
    EXPECT_EQ(bench.engine.parameter(0x9C), 6);
    EXPECT_FALSE(bench.engine.aiming());
    EXPECT_TRUE(bench.readyLineHigh());
    const std::size_t sentBefore = bench.line.sent.size();
    bench.exchange(fixed(packets::AIM_ON));
    EXPECT_EQ(bench.line.sent.size(), sentBefore);

    bench.podInUse();
    EXPECT_TRUE(bench.engine.powered());
    EXPECT_FALSE(bench.readyLineHigh());
    bench.exchange(fixed(packets::AIM_ON));
    EXPECT_EQ(bench.line.sent.size(), sentBefore + 1);
}

// --- Faults ---

TEST(ScanEngineTest, AnswersCommandsAsItsFaultsSay) {
    struct Case {
        const char* name;
        std::function<void(EngineFaults&)> set;
        std::vector<Bytes> answers;  // to AIM_ON three times
        bool aimingAfter;
    };
    const Bytes wrong = enginePacket(kEngineEventOpcode);
    Bytes corrupted = kAck;
    corrupted.back() ^= 0xFF;
    const Bytes cut(kAck.begin(), kAck.end() - 2);
    const Case cases[] = {
        {"two rejected", [](EngineFaults& f) { f.nakCommands = 2; }, {kNak, kNak, kAck}, true},
        {"one wrong opcode",
         [](EngineFaults& f) { f.wrongOpcodeCommands = 1; },
         {wrong, kAck, kAck},
         true},
        {"one ignored", [](EngineFaults& f) { f.silentCommands = 1; }, {kAck, kAck}, true},
        {"always silent",
         [](EngineFaults& f) { f.silentCommands = EngineFaults::kAlways; },
         {},
         false},
        {"always rejected",
         [](EngineFaults& f) { f.nakCommands = EngineFaults::kAlways; },
         {kNak, kNak, kNak},
         false},
        {"bad checksum once",
         [](EngineFaults& f) { f.corruptSends = 1; },
         {corrupted, kAck, kAck},
         true},
        {"cut short once", [](EngineFaults& f) { f.cutShortSends = 1; }, {cut, kAck, kAck}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        c.set(bench.engine.faults());
        for (int i = 0; i < 3; ++i) {
            bench.exchange(fixed(packets::AIM_ON));
        }
        EXPECT_EQ(bench.sentBytes(), c.answers);
        EXPECT_EQ(bench.engine.aiming(), c.aimingAfter);
    }
}

TEST(ScanEngineTest, SendsAnUnexpectedPacketBeforeTheDataOfTheNextDecode) {
    Bench bench;
    bench.engine.faults().unexpectedPacketInNextDecode = true;
    ASSERT_TRUE(bench.engine.presentBarcode("Code 128", "ABC"));
    const Micros arrived = startDecode(bench);
    bench.runFor(millis(60));
    ASSERT_EQ(bench.line.sent.size(), 2u);
    EXPECT_EQ(bench.line.sent[1].bytes, enginePacket(kEngineEventOpcode, 0, {0x01}));
    EXPECT_EQ(bench.line.sent[1].start, arrived + kProcessing + kDecode);

    // The host refuses it; the barcode follows, and the next decode is clean.
    const Micros refused = bench.exchange(fixed(packets::CMD_NAK));
    bench.runFor(millis(5));
    ASSERT_EQ(bench.line.sent.size(), 3u);
    EXPECT_EQ(bench.line.sent[2].bytes, decodePacket(0x03, "ABC"));
    EXPECT_EQ(bench.line.sent[2].start, refused + millis(10) + kProcessing);
    bench.exchange(fixed(packets::CMD_ACK));
    bench.exchange(fixed(packets::START_DECODE));
    bench.runFor(millis(100));
    ASSERT_EQ(bench.line.sent.size(), 5u);
    EXPECT_EQ(bench.line.sent[4].bytes, decodePacket(0x03, "ABC"));
}

TEST(ScanEngineTest, ResendsADecodePacketSentWithABadChecksum) {
    Bench bench;
    ASSERT_TRUE(bench.engine.presentBarcode("Aztec", "Z"));
    startDecode(bench);
    bench.runFor(millis(20));  // the ACK has gone; the next packet is the data
    bench.engine.faults().corruptSends = 1;
    bench.runFor(millis(40));
    ASSERT_EQ(bench.line.sent.size(), 2u);
    const Bytes good = decodePacket(0x2D, "Z");
    EXPECT_NE(bench.line.sent[1].bytes, good);
    EXPECT_FALSE(checksumMatches(bench.line.sent[1].bytes.data()));
    bench.exchange(fixed(packets::CMD_NAK));
    bench.runFor(millis(5));
    ASSERT_EQ(bench.line.sent.size(), 3u);
    EXPECT_EQ(bench.line.sent[2].bytes, good);
}

}  // namespace
}  // namespace sim::hw
