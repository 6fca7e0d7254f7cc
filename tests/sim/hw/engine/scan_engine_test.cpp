/*
 * Runs the whole engine against a host played by the test, on simulated time, and compares the
 * bytes it sends and often the exact microsecond at which they start. A command goes in through
 * exchange, which wraps it in the host's RTS, or straight through deliver with RTS left as it is.
 * The engine's answers then gather in the line's log, where the acknowledgement comes first and a
 * decode or no-read report follows. Nothing happens until the bench's clock is run, so each test
 * must run it past the event it checks. The same bench also drives the pod lines for power, sleep
 * and wake, and sets faults that make the engine misbehave on purpose.
 */
#include "sim/hw/engine/scan_engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/kernel/scheduler.h"
#include "tests/sim/hw/engine/engine_bench.h"
#include "tests/sim/hw/engine/wire_bytes.h"

namespace sim::hw::testing {
namespace {

using kernel::Micros;
using kernel::millis;

// From a command's arrival, or from the host's RTS drop for answers that wait for it, to the start
// of the answer.
constexpr Micros kProcessing = millis(1);
// From the start of a session, or from a barcode shown during one, to its report. It has to match
// the engine's default decodeDelay, which nearly all tests leave alone.
constexpr Micros kDecode = millis(50);

Bytes text(std::string_view chars) {
    return {chars.begin(), chars.end()};
}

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
        // Starting at 5 ms and not at 0 shows that the delay counts from the host's edge.
        bench.runTo(millis(5));
        bench.line.setHostRts(true);
        // One microsecond short of the delay CTS must still be low, and the next microsecond
        // raises it, which fixes the delay exactly.
        bench.runFor(c.delay - 1);
        EXPECT_FALSE(bench.line.rts());
        bench.runFor(1);
        EXPECT_TRUE(bench.line.rts());
        bench.runTo(millis(20));
        bench.line.setHostRts(false);
        // With the default delay the edges fall at 5200 and 20000 microseconds: rising takes the
        // delay, dropping takes none.
        EXPECT_EQ(bench.line.rtsEdges,
                  (std::vector<FakeLine::Edge>{{millis(5) + c.delay, true}, {millis(20), false}}));
    }
}

TEST(ScanEngineTest, NeverRaisesCtsWhenFaulty) {
    Bench bench;
    bench.engine.faults().neverRaiseCts = true;
    bench.line.setHostRts(true);
    bench.runFor(kernel::seconds(2));
    // The line logs each change of level, so an empty list also rules out a short pulse that a
    // look at the level after 2 s would miss.
    EXPECT_TRUE(bench.line.rtsEdges.empty());
}

// The host raised RTS while the fault held CTS back and keeps it up (a failed handshake leaves
// it so): once the engine is sound again it answers that RTS, with no new edge from the host.
TEST(ScanEngineTest, AnswersAnRtsAlreadyUpOnceTheCtsFaultIsCleared) {
    Bench bench;
    bench.engine.faults().neverRaiseCts = true;
    bench.runTo(millis(5));
    bench.line.setHostRts(true);
    bench.runTo(millis(1000));
    bench.engine.clearFaults();
    bench.runFor(kernel::seconds(1));
    // The full 200 microseconds count from the clearing of the fault at 1000 ms, not from the
    // host's edge at 5 ms.
    EXPECT_EQ(bench.line.rtsEdges, (std::vector<FakeLine::Edge>{{millis(1000) + 200, true}}));
}

// --- Commands ---

TEST(ScanEngineTest, AcknowledgesEveryCommandAfterItsProcessingDelay) {
    struct Case {
        const char* name;
        Bytes command;
    };
    const Case cases[] = {
        {"aimer on", kAimerOn},
        {"aimer off", kAimerOff},
        {"scanner enable", kScannerEnable},
        {"session start", kSessionStart},
        {"session stop", kSessionStop},
        {"parameter write", kSessionTime50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        // The 10 ms that exchange waits after the message are enough for the answer: 1 ms of
        // processing and 6.25 ms for six bytes at 9600 baud. A command is therefore answered while
        // the host's RTS is still up, unlike a revision query.
        const Micros arrived = bench.exchange(c.command);
        // One message also for the session start: its no-read report is due only after the session
        // time, long after this check.
        ASSERT_EQ(bench.line.sent.size(), 1u);
        EXPECT_EQ(bench.line.sent[0].bytes, kAck);
        EXPECT_EQ(bench.line.sent[0].start, arrived + kProcessing);
    }
}

TEST(ScanEngineTest, AimingFollowsTheAimerCommands) {
    Bench bench;
    EXPECT_FALSE(bench.engine.aiming());
    bench.exchange(kAimerOn);
    EXPECT_TRUE(bench.engine.aiming());
    bench.exchange(kAimerOff);
    EXPECT_FALSE(bench.engine.aiming());
}

TEST(ScanEngineTest, RefusesMessagesItCannotTake) {
    struct Case {
        const char* name;
        Bytes message;
    };
    // The first three have a wrong check word. From the unknown opcode on the check word is right,
    // so those refusals come from the content: for 0x77 the sum is 0x04 + 0x77 + 0x04 = 0x7F,
    // negated 0xFF81.
    const Case cases[] = {
        {"check word off in its low byte", {0x04, 0xE4, 0x04, 0x00, 0xFF, 0x15}},
        {"check word off in its high byte", {0x04, 0xE4, 0x04, 0x00, 0xFE, 0x14}},
        {"check word low byte first", {0x04, 0xE4, 0x04, 0x00, 0x14, 0xFF}},
        {"unknown opcode", {0x04, 0x77, 0x04, 0x00, 0xFF, 0x81}},
        {"parameter write without beep code", {0x04, 0xC6, 0x04, 0x00, 0xFF, 0x32}},
        {"run cut inside a one-byte entry",
         {0x08, 0xC6, 0x04, 0x00, 0xFF, 0x88, 0x32, 0x9C, 0xFC, 0xD9}},
        {"run cut inside a paged entry",
         {0x09, 0xC6, 0x04, 0x00, 0xFF, 0x88, 0x32, 0xF0, 0x32, 0xFC, 0x52}},
        {"unknown one-byte parameter 0x20", {0x07, 0xC6, 0x04, 0x00, 0xFF, 0x20, 0x01, 0xFE, 0x0F}},
        {"unknown paged parameter 0xF001",
         {0x08, 0xC6, 0x04, 0x00, 0xFF, 0xF0, 0x01, 0x00, 0xFD, 0x3E}},
        {"good entry, then an unknown one",
         {0x09, 0xC6, 0x04, 0x00, 0xFF, 0x88, 0x32, 0x20, 0x01, 0xFD, 0x53}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        bench.exchange(c.message);
        // Longer than the factory session of 3 s: had a refused message started a session, its
        // no-read report would appear as a second message.
        bench.runFor(kernel::seconds(4));
        EXPECT_EQ(bench.sentBytes(), std::vector<Bytes>{kNak});
        // Three of the runs begin with a good session time of 0x32. The factory 30 shows that a
        // refused message leaves no part of itself behind.
        EXPECT_EQ(bench.engine.parameter(PRM_SESSION_TIME), 30);
        EXPECT_EQ(bench.engine.decodeRequests(), 0u);
    }
}

TEST(ScanEngineTest, FindsMessagesAfterNoiseAndDropsAStalledOne) {
    Bench bench;
    bench.deliver({0x00, 0x02});        // cannot start a message
    bench.deliver({0x07, 0xC6, 0x04});  // stops short
    bench.runFor(millis(25));           // longer than the byte time-out
    bench.deliver(kAimerOn);
    bench.runFor(millis(10));
    // Neither the noise nor the stalled message gets an OP_NAK; both are dropped in silence. The
    // stalled length of 7 asks for nine bytes in all, so without the time-out the start of the
    // aimer command would be taken for the missing six.
    EXPECT_EQ(bench.sentBytes(), std::vector<Bytes>{kAck});
    EXPECT_TRUE(bench.engine.aiming());
}

// --- Parameters ---

TEST(ScanEngineTest, KeepsParametersOfEveryLayout) {
    Bench bench;
    EXPECT_EQ(bench.engine.parameter(PRM_SESSION_TIME), 30);
    EXPECT_EQ(bench.engine.parameter(PRM_AIMER_MODE), 2);
    EXPECT_EQ(bench.engine.parameter(PRM_LINK_F000), 0);

    // One-byte number, paged number, and a run: the host's link set-up with its last values
    // changed, then paged and one-byte entries mixed.
    const Bytes run = {0x25, 0xC6, 0x04, 0x00, 0xFF, 0x9F, 0x01, 0xEE, 0x01, 0x80,
                       0x01, 0x8A, 0x08, 0x5E, 0x01, 0xEC, 0x01, 0x9E, 0x04, 0xEF,
                       0x14, 0x9B, 0x14, 0xF0, 0x00, 0x07, 0xF0, 0x02, 0x00, 0xF1,
                       0x4A, 0x02, 0x0D, 0x01, 0xF0, 0x22, 0x05, 0xF3, 0x85};
    // The run's length 0x25 is 37: four header bytes, the beep code and 32 bytes of entries. These
    // are nine one-byte numbers (18 bytes), three paged ones (9), another one-byte number (2) and
    // a last paged one (3). A reader that took a page byte for a plain number would lose its place
    // in all that follows.
    for (const Bytes& message : {kSessionTime50, kAimerMode0, run}) {
        bench.exchange(message);
    }
    EXPECT_EQ(bench.sentBytes(), (std::vector<Bytes>{kAck, kAck, kAck}));

    struct Expected {
        std::uint16_t number;
        std::uint8_t value;
    };
    // The first two values come from the messages before the run, which must leave the numbers it
    // does not name as they are.
    const Expected expected[] = {
        {PRM_SESSION_TIME, 50},   {PRM_AIMER_MODE, 0}, {PRM_LINK_9F, 0x01}, {PRM_LINK_8A, 0x08},
        {PRM_LINK_9B, 0x14},      {PRM_LINK_F000, 7},  {PRM_LINK_F002, 0},  {PRM_INVERSE_1D, 2},
        {PRM_TRIOPTIC_ENABLE, 1}, {PRM_LINK_F022, 5},
    };
    for (const auto& entry : expected) {
        SCOPED_TRACE(entry.number);
        EXPECT_EQ(bench.engine.parameter(entry.number), entry.value);
    }
}

TEST(ScanEngineTest, SwitchesRateOnlyOnceItsAcknowledgementHasLeft) {
    struct Case {
        const char* name;
        Bytes message;
        bool ignoreRateChange;
        std::uint8_t code;
        std::uint32_t rateAfter;
    };
    // The baud entry sits between two others, so the switch must wait for the end of the run and
    // its acknowledgement, not follow at once when the entry is read. The length 0x0C is the
    // header, the beep code and 2 + 2 + 3 bytes of entries.
    const Bytes inRun = {0x0C, 0xC6, 0x04, 0x00, 0xFF, 0x88, 0x28,
                         0x9C, 0x0B, 0xF0, 0x32, 0x00, 0xFB, 0xB2};
    // A write with code 7 is acknowledged and the code is kept, but the factory code 6 stays in
    // effect, so the rate remains 9600.
    const Bytes code7 = {0x07, 0xC6, 0x04, 0x00, 0xFF, 0x9C, 0x07, 0xFD, 0x8D};
    const Case cases[] = {
        {"one-byte layout", kBaud115200, false, 11, 115200},
        {"inside a run", inRun, false, 11, 115200},
        {"engine ignoring it", kBaud115200, true, 11, 9600},
        {"a code the engine does not have", code7, false, 7, 9600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        bench.engine.faults().ignoreRateChange = c.ignoreRateChange;
        const Micros arrived = bench.exchange(c.message);
        ASSERT_EQ(bench.line.sent.size(), 1u);
        const auto& ack = bench.line.sent[0];
        EXPECT_EQ(ack.bytes, kAck);
        EXPECT_EQ(ack.rate, 9600u);
        // Six bytes at 9600 baud take 6.25 ms, so the acknowledgement has left 7.25 ms after the
        // command arrived. The host still listens at the old rate until then and could not read
        // the acknowledgement at the new one.
        EXPECT_EQ(ack.left, arrived + kProcessing + wire(6));
        // The parameter shows the code as written even where the rate did not follow it.
        EXPECT_EQ(bench.engine.parameter(PRM_HOST_BAUD), c.code);
        EXPECT_EQ(bench.engine.rate(), c.rateAfter);
        // The line logs every setRate call, also one that changes nothing. The first entry is the
        // engine setting 9600 at time 0 when it gets power; a needless call later would fail the
        // comparison.
        std::vector<FakeLine::RateChange> rates{{0, 9600}};
        if (c.rateAfter != 9600) {
            rates.push_back({ack.left, c.rateAfter});
        }
        EXPECT_EQ(bench.line.rates, rates);
    }
}

TEST(ScanEngineTest, KeepsAValueOutsideItsRangeButActsOnTheFactoryValue) {
    const Bytes bare = {0x07, 0xF3, 0x00, 0x00, 0x0A, 0x34, 0x32, 0xFE, 0x96};  // EAN-8 "42"
    const Bytes noRead = {0x07, 0xF3, 0x00, 0x00, 0x00, 0x4E, 0x52, 0xFE, 0x66};
    struct Case {
        const char* name;
        std::uint16_t number;
        std::uint8_t value;
        const char* symbology;
        Bytes report;
        Micros after;  // from the session start's arrival
    };
    // Codabar serves both no-read cases: being off, it lets the session run to its end, so the
    // report's time shows the session time in effect.
    const Case cases[] = {
        // Send format 8 has no bits the engine defines: the label goes bare, prefix or not.
        {"send format 8", PRM_SEND_FORMAT, 8, "EAN-8", bare, kProcessing + kDecode},
        // Codabar is off from the factory.
        {"codabar enable 2", PRM_CODABAR_ENABLE, 2, "Codabar", noRead,
         kProcessing + kernel::seconds(3)},
        // A session of 0 s is no session: the factory 3.0 s.
        {"session time 0", PRM_SESSION_TIME, 0, "Codabar", noRead,
         kProcessing + kernel::seconds(3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The test never acknowledges the report. With a finite time-out, resends could join the
        // log within the 4 s and spoil the count of two.
        Bench bench({.answerTimeout = kernel::kNever});
        // A prefix is set so that its absence from the report shows that format 8 selects nothing.
        ASSERT_TRUE(bench.engine.setParameter(PRM_PREFIX_CHAR, '#'));
        ASSERT_TRUE(bench.engine.setParameter(c.number, c.value));
        EXPECT_EQ(bench.engine.parameter(c.number), c.value);
        // A barcode of a disabled symbology can still be presented; the enable matters only when
        // the engine decodes.
        ASSERT_TRUE(bench.engine.presentBarcode(c.symbology, "42"));
        const Micros arrived = bench.exchange(kSessionStart);
        bench.runFor(kernel::seconds(4));
        ASSERT_EQ(bench.line.sent.size(), 2u);
        EXPECT_EQ(bench.line.sent[1].bytes, c.report);
        // The session time counts from the end of processing, so a no-read report starts 3.001 s
        // after the command arrived and not 3.000 s.
        EXPECT_EQ(bench.line.sent[1].start, arrived + c.after);
    }
}

TEST(ScanEngineTest, TakesAWriteOfAValueOutsideItsRange) {
    Bench bench;
    // Session time 5.0 s, send format 8.
    bench.exchange({0x09, 0xC6, 0x04, 0x00, 0xFF, 0x88, 0x32, 0xEB, 0x08, 0xFC, 0x81});
    EXPECT_EQ(bench.sentBytes(), std::vector<Bytes>{kAck});
    // The bad send format neither refuses the run nor holds back the good entry beside it.
    EXPECT_EQ(bench.engine.parameter(PRM_SESSION_TIME), 50);
    EXPECT_EQ(bench.engine.parameter(PRM_SEND_FORMAT), 8);
}

// --- Revision ---

TEST(ScanEngineTest, AnswersTheRevisionQueryOnceTheHostHasDroppedRts) {
    struct Case {
        const char* name;
        std::string revision;  // empty: the engine's own
        Bytes report;
    };
    // The text follows the header directly, with no code byte in front as in a decode report: the
    // default has 15 characters, so its length is 4 + 15 = 0x13.
    const Case cases[] = {
        {"default text", "", {0x13, 0xA4, 0x00, 0x00, 0x54, 0x56, 0x4B, 0x2D, 0x53, 0x45, 0x20,
                              0x30, 0x37, 0x2E, 0x31, 0x32, 0x20, 0x52, 0x33, 0xFB, 0xD2}},
        {"configured text", "REV 2.01 BUILD 7", {0x14, 0xA4, 0x00, 0x00, 0x52, 0x45, 0x56, 0x20,
                                                 0x32, 0x2E, 0x30, 0x31, 0x20, 0x42, 0x55, 0x49,
                                                 0x4C, 0x44, 0x20, 0x37, 0xFB, 0x93}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        if (!c.revision.empty()) {
            ASSERT_TRUE(bench.engine.setRevision(c.revision));
        }
        const Micros arrived = bench.exchange(kRevisionQuery);
        bench.runFor(millis(100));
        // No acknowledgement: the revision report is the whole answer.
        ASSERT_EQ(bench.line.sent.size(), 1u);
        EXPECT_EQ(bench.line.sent[0].bytes, c.report);
        // The 10 ms are the time exchange keeps RTS up after the message. Processing counts from
        // the drop and not from the arrival, so the report starts 11 ms after the query.
        EXPECT_EQ(bench.line.sent[0].start, arrived + millis(10) + kProcessing);
    }
}

TEST(ScanEngineTest, RefusesARevisionTooLongForOneMessage) {
    Bench bench;
    // The longest text that fits: the header's 4 bytes and 251 characters make 255, the most a
    // length byte can hold.
    EXPECT_TRUE(bench.engine.setRevision(std::string(251, 'R')));
    EXPECT_FALSE(bench.engine.setRevision(std::string(252, 'X')));
    // A refused text leaves the one set before in place.
    EXPECT_EQ(bench.engine.revision(), std::string(251, 'R'));
}

// --- Decoding ---

// The session start with the host's RTS low, as after its handshake; returns its arrival.
Micros startSession(Bench& bench) {
    // This is a time on the bench's clock and not a duration, so it must be called before the
    // clock has passed 10 ms; the tests do so on a fresh bench. With RTS low throughout, nothing
    // the engine sends has to wait for a drop.
    bench.runTo(millis(10));
    bench.deliver(kSessionStart);
    return bench.now();
}

TEST(ScanEngineTest, DeliversAPresentedBarcodeAfterTheDecodeDelay) {
    Bench bench;
    ASSERT_TRUE(bench.engine.presentBarcode("Code 128", "ABC-123"));
    const Micros arrived = startSession(bench);
    bench.runFor(millis(100));
    ASSERT_EQ(bench.line.sent.size(), 2u);
    EXPECT_EQ(bench.line.sent[0].bytes, kAck);
    // Length 0x0C is the header, the code type 0x03 and seven characters.
    EXPECT_EQ(bench.line.sent[1].bytes, (Bytes{0x0C, 0xF3, 0x00, 0x00, 0x03, 0x41, 0x42, 0x43, 0x2D,
                                               0x31, 0x32, 0x33, 0xFD, 0x75}));
    EXPECT_EQ(bench.line.sent[1].start, arrived + kProcessing + kDecode);
    bench.deliver(kHostAck);
    bench.runFor(millis(500));
    // The acknowledgement closes the exchange: neither a resend nor a no-read report may follow
    // the data.
    EXPECT_EQ(bench.line.sent.size(), 2u);
    EXPECT_EQ(bench.engine.decodes(), 1u);
    EXPECT_EQ(bench.engine.noReads(), 0u);
    EXPECT_EQ(bench.engine.deliveredBarcodes(), std::vector<std::string>{"ABC-123"});
}

TEST(ScanEngineTest, FramesDataByItsOwnParameters) {
    struct Case {
        std::uint8_t format;
        Bytes report;  // EAN-8 "42" with prefix '#', suffix 1 CR, suffix 2 Tab
    };
    // The format is a set of bits: 1 adds suffix 1, 2 adds suffix 2 and 4 adds the prefix. Format
    // 5 = 4 + 1 gives "#42" and CR. The order on the wire is fixed as prefix, data, suffix 1,
    // suffix 2, and the length and check word cover the added characters too.
    const Case cases[] = {
        {0, {0x07, 0xF3, 0x00, 0x00, 0x0A, 0x34, 0x32, 0xFE, 0x96}},
        {1, {0x08, 0xF3, 0x00, 0x00, 0x0A, 0x34, 0x32, 0x0D, 0xFE, 0x88}},
        {2, {0x08, 0xF3, 0x00, 0x00, 0x0A, 0x34, 0x32, 0x09, 0xFE, 0x8C}},
        {3, {0x09, 0xF3, 0x00, 0x00, 0x0A, 0x34, 0x32, 0x0D, 0x09, 0xFE, 0x7E}},
        {4, {0x08, 0xF3, 0x00, 0x00, 0x0A, 0x23, 0x34, 0x32, 0xFE, 0x72}},
        {5, {0x09, 0xF3, 0x00, 0x00, 0x0A, 0x23, 0x34, 0x32, 0x0D, 0xFE, 0x64}},
        {6, {0x09, 0xF3, 0x00, 0x00, 0x0A, 0x23, 0x34, 0x32, 0x09, 0xFE, 0x68}},
        {7, {0x0A, 0xF3, 0x00, 0x00, 0x0A, 0x23, 0x34, 0x32, 0x0D, 0x09, 0xFE, 0x5A}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        Bench bench;
        // All three characters are set in every case, so the format alone decides which of them
        // are sent.
        ASSERT_TRUE(bench.engine.setParameter(PRM_PREFIX_CHAR, '#'));
        ASSERT_TRUE(bench.engine.setParameter(PRM_SUFFIX1_CHAR, 0x0D));
        ASSERT_TRUE(bench.engine.setParameter(PRM_SUFFIX2_CHAR, 0x09));
        ASSERT_TRUE(bench.engine.setParameter(PRM_SEND_FORMAT, c.format));
        ASSERT_TRUE(bench.engine.presentBarcode("EAN-8", "42"));
        bench.exchange(kSessionStart);
        bench.runFor(millis(100));
        ASSERT_EQ(bench.line.sent.size(), 2u);
        EXPECT_EQ(bench.line.sent[1].bytes, c.report);
    }
}

TEST(ScanEngineTest, SplitsALongBarcodeAndWaitsForEachAcknowledgement) {
    // The limit counts barcode data only, not the header or the code type: ten characters become
    // pieces of 4, 4 and 2, each with the code type 0x11 in front.
    Bench bench({.maxPieceData = 4});
    ASSERT_TRUE(bench.engine.presentBarcode("PDF417", "ABCDEFGHIJ"));
    startSession(bench);
    bench.runFor(millis(60));
    // Every piece but the last has status bit 0x02.
    const Bytes pieces[] = {
        {0x09, 0xF3, 0x00, 0x02, 0x11, 0x41, 0x42, 0x43, 0x44, 0xFD, 0xE7},
        {0x09, 0xF3, 0x00, 0x02, 0x11, 0x45, 0x46, 0x47, 0x48, 0xFD, 0xD7},
        {0x07, 0xF3, 0x00, 0x00, 0x11, 0x49, 0x4A, 0xFE, 0x62},
    };
    ASSERT_EQ(bench.line.sent.size(), 2u);
    EXPECT_EQ(bench.line.sent[1].bytes, pieces[0]);

    // Nothing more until the host answers, well inside the answer time-out.
    bench.runFor(millis(80));
    EXPECT_EQ(bench.line.sent.size(), 2u);

    // The host's acknowledgement: the next piece follows its RTS drop.
    const Micros acked = bench.exchange(kHostAck);
    bench.runFor(millis(5));
    ASSERT_EQ(bench.line.sent.size(), 3u);
    EXPECT_EQ(bench.line.sent[2].bytes, pieces[1]);
    // A piece that follows an acknowledgement waits for the host's RTS drop, 10 ms after the
    // arrival, and then takes the processing time, as the revision report does.
    EXPECT_EQ(bench.line.sent[2].start, acked + millis(10) + kProcessing);

    bench.exchange(kHostAck);
    bench.runFor(millis(5));
    ASSERT_EQ(bench.line.sent.size(), 4u);
    EXPECT_EQ(bench.line.sent[3].bytes, pieces[2]);
    bench.exchange(kHostAck);
    bench.runFor(kernel::seconds(1));
    EXPECT_EQ(bench.line.sent.size(), 4u);
    EXPECT_EQ(bench.engine.decodes(), 1u);
    // Three pieces make one decode, and the barcode is listed whole.
    EXPECT_EQ(bench.engine.deliveredBarcodes(), std::vector<std::string>{"ABCDEFGHIJ"});
}

TEST(ScanEngineTest, CutsTheLongestBarcodeIntoFullMessages) {
    // 8000 bytes at 250 a message: 32 messages, all but the last marked as continued, each
    // holding its length byte 0xFF (250 data bytes, the code type and the header).
    Bench bench({.answerTimeout = kernel::kNever});
    // This overload takes the code type as it stands in the report and raw bytes as data.
    ASSERT_TRUE(bench.engine.presentBarcode(0x11, Bytes(8000, 'Q')));
    startSession(bench);
    bench.runFor(millis(60));
    for (int piece = 0; piece < 32; ++piece) {
        SCOPED_TRACE(piece);
        // The acknowledgement of the session start and piece + 1 reports: each OP_ACK from the
        // host must bring exactly one more piece.
        ASSERT_EQ(bench.line.sent.size(), static_cast<std::size_t>(piece) + 2);
        const Bytes& sent = bench.line.sent.back().bytes;
        ASSERT_EQ(sent.size(), 257u);
        // The last piece is as full as the others, so only its status byte 0x00 tells the host
        // that the barcode ends there.
        EXPECT_EQ(
            (Bytes{sent.begin(), sent.begin() + 5}),
            (Bytes{0xFF, 0xF3, 0x00, static_cast<std::uint8_t>(piece < 31 ? 0x02 : 0x00), 0x11}));
        bench.exchange(kHostAck);
        // The log takes a message when the engine hands it to the line, not when its last byte has
        // left. So a round of 25 ms is enough here, although 257 bytes need about 268 ms at 9600
        // baud.
        bench.runFor(millis(5));
    }
    EXPECT_EQ(bench.engine.deliveredBarcodes(), std::vector<std::string>{std::string(8000, 'Q')});
}

TEST(ScanEngineTest, ResendsARejectedPieceABoundedNumberOfTimes) {
    Bench bench({.maxResends = 2, .maxPieceData = 4});
    ASSERT_TRUE(bench.engine.presentBarcode("QR Code", "ABCDEF"));
    startSession(bench);
    bench.runFor(millis(60));
    const Bytes first = {0x09, 0xF3, 0x00, 0x02, 0x1C, 0x41, 0x42, 0x43, 0x44, 0xFD, 0xDC};
    // The first two refusals each bring a copy; the third finds the resends used up.
    for (int nak = 0; nak < 3; ++nak) {
        bench.exchange(kHostNak);
        bench.runFor(millis(5));
    }
    bench.runFor(kernel::seconds(1));
    // The piece, two resends, and then the engine gives the barcode up.
    EXPECT_EQ(bench.sentBytes(), (std::vector<Bytes>{kAck, first, first, first}));
    // A barcode given up does not count as delivered, and its second piece "EF" is not sent at
    // all.
    EXPECT_TRUE(bench.engine.deliveredBarcodes().empty());
}

TEST(ScanEngineTest, ResendsAPieceTheHostDoesNotAnswer) {
    // With one resend allowed, the second that follows has time for several more time-outs, so a
    // third copy would show.
    Bench bench({.answerTimeout = millis(100), .maxResends = 1});
    ASSERT_TRUE(bench.engine.presentBarcode("Code 39", "X1"));
    startSession(bench);
    bench.runFor(kernel::seconds(1));
    const Bytes piece = {0x07, 0xF3, 0x00, 0x00, 0x01, 0x58, 0x31, 0xFE, 0x7C};
    ASSERT_EQ(bench.sentBytes(), (std::vector<Bytes>{kAck, piece, piece}));
    // The time-out counts from the moment the last byte has left, not from the start of sending.
    // Otherwise a long message on a slow line could time out while still under way.
    EXPECT_EQ(bench.line.sent[2].start, bench.line.sent[1].left + millis(100));
}

TEST(ScanEngineTest, AnswersANakAfterItsUnansweredResendsRanOut) {
    // A host that waits before it reads (the setup's Test page does, 250 ms) finds the copies
    // sent while it was not reading; it empties its input before its OP_NAK, and the packet
    // must still come again.
    Bench bench({.answerTimeout = millis(100), .maxResends = 2});
    ASSERT_TRUE(bench.engine.presentBarcode("Code 39", "X1"));
    startSession(bench);
    // The piece starts 51 ms after the command, and its nine bytes take 9.375 ms. The copies
    // therefore start at about 160 and 270 ms, both inside the 300 ms.
    bench.runFor(millis(300));  // the piece and its two resends, 100 ms apart
    const Bytes piece = {0x07, 0xF3, 0x00, 0x00, 0x01, 0x58, 0x31, 0xFE, 0x7C};
    ASSERT_EQ(bench.sentBytes(), (std::vector<Bytes>{kAck, piece, piece, piece}));
    bench.exchange(kHostNak);
    bench.runFor(millis(5));
    // Both resends went to time-outs, yet the refusal still brings a copy: running out of
    // unanswered resends must not make the engine drop the packet.
    ASSERT_EQ(bench.sentBytes(), (std::vector<Bytes>{kAck, piece, piece, piece, piece}));
    bench.exchange(kHostAck);
    bench.runFor(millis(5));
    // An acknowledgement that comes this late still completes the delivery.
    EXPECT_EQ(bench.engine.deliveredBarcodes(), std::vector<std::string>{"X1"});
}

TEST(ScanEngineTest, SpoilsTheDecodeReportsItIsToldToWhateverWentBefore) {
    Bench bench;
    ASSERT_TRUE(bench.engine.presentBarcode("Aztec", "Z"));
    // This count applies to decode reports only, so it can be set before the session starts: the
    // acknowledgement in between goes out sound and does not use it up. corruptSends would spoil
    // that acknowledgement instead.
    bench.engine.faults().corruptDecodeReports = 1;
    startSession(bench);
    bench.runFor(millis(60));
    // The right check word is 0xFE80 (the sum is 0x180); the fault inverts its low byte, 0x80 to
    // 0x7F.
    ASSERT_EQ(bench.sentBytes(),
              (std::vector<Bytes>{kAck, {0x06, 0xF3, 0x00, 0x00, 0x2D, 0x5A, 0xFE, 0x7F}}));
    bench.exchange(kHostNak);
    bench.runFor(millis(5));
    // Only the copy on the wire was spoilt. The engine keeps the sound message, so the resend is
    // correct.
    EXPECT_EQ(bench.line.sent.back().bytes, (Bytes{0x06, 0xF3, 0x00, 0x00, 0x2D, 0x5A, 0xFE, 0x80}));
}

TEST(ScanEngineTest, ReportsNoReadAtTheEndOfItsSessionTime) {
    // A no-read report is a decode report with code type 0x00 and the text "NR", framed by the
    // send format like any barcode.
    const Bytes bare = {0x07, 0xF3, 0x00, 0x00, 0x00, 0x4E, 0x52, 0xFE, 0x66};
    // "#NR\r": behind the prefix and before suffix 1.
    const Bytes framed = {0x09, 0xF3, 0x00, 0x00, 0x00, 0x23, 0x4E, 0x52, 0x0D, 0xFE, 0x34};
    struct Case {
        const char* name;
        std::function<void(Bench&)> setUp;
        std::uint8_t sendFormat;
        Bytes report;
    };
    const Case cases[] = {
        {"nothing presented", [](Bench&) {}, 0, bare},
        {"symbology disabled",
         [](Bench& bench) {
             bench.engine.setParameter(PRM_C128_ENABLE, 0);
             bench.engine.presentBarcode("Code 128", "ABC");
         },
         0, bare},
        {"supplement not enabled",
         [](Bench& bench) { bench.engine.presentBarcode("EAN-13 + 2", "123456789012 12"); }, 0,
         bare},
        {"decoding slower than the session time",
         [](Bench& bench) {
             // Equal to the session time of 0.5 s, not above it: when decode and session end fall
             // at the same moment, the end wins.
             bench.engine.options().decodeDelay = millis(500);
             bench.engine.presentBarcode("Code 128", "ABC");
         },
         0, bare},
        {"behind the prefix", [](Bench&) {}, 5, framed},
        // The message is never split, however small the engine cuts a barcode.
        {"with one-byte decode messages",
         [](Bench& bench) { bench.engine.options().maxPieceData = 1; }, 5, framed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        // Session time 0.5 s, prefix '#', suffix 1 CR.
        ASSERT_TRUE(bench.engine.setParameter(PRM_SESSION_TIME, 5));
        ASSERT_TRUE(bench.engine.setParameter(PRM_PREFIX_CHAR, '#'));
        ASSERT_TRUE(bench.engine.setParameter(PRM_SUFFIX1_CHAR, 0x0D));
        ASSERT_TRUE(bench.engine.setParameter(PRM_SEND_FORMAT, c.sendFormat));
        // Runs after the common parameters and before the session, so a case can change any of
        // them and have its barcode in place in time.
        c.setUp(bench);
        const Micros arrived = bench.exchange(kSessionStart);
        bench.runFor(millis(550));
        ASSERT_EQ(bench.line.sent.size(), 2u);
        EXPECT_EQ(bench.line.sent[1].bytes, c.report);
        // Each case must report at the same time. A barcode that cannot be read does not end the
        // session early.
        EXPECT_EQ(bench.line.sent[1].start, arrived + kProcessing + millis(500));
        EXPECT_EQ(bench.engine.noReads(), 1u);
        EXPECT_EQ(bench.engine.decodes(), 0u);
    }
}

TEST(ScanEngineTest, DecodesABarcodePresentedDuringTheSession) {
    Bench bench;
    const Micros arrived = startSession(bench);
    bench.runFor(millis(300));
    ASSERT_TRUE(bench.engine.presentBarcode("Data Matrix", "LOT 7"));
    bench.runFor(millis(100));
    ASSERT_EQ(bench.line.sent.size(), 2u);
    EXPECT_EQ(bench.line.sent[1].bytes,
              (Bytes{0x0A, 0xF3, 0x00, 0x00, 0x1B, 0x4C, 0x4F, 0x54, 0x20, 0x37, 0xFD, 0xA2}));
    // The decode delay counts from the moment the barcode is shown, with no processing time added:
    // 350 ms after the command, where one shown beforehand would come at 51 ms.
    EXPECT_EQ(bench.line.sent[1].start, arrived + millis(300) + kDecode);
}

TEST(ScanEngineTest, SessionStopEndsTheSession) {
    Bench bench;
    ASSERT_TRUE(bench.engine.presentBarcode("Code 128", "ABC"));
    startSession(bench);
    // The decode is due 51 ms after the start, so the stop arrives while it is still pending and
    // must cancel it.
    bench.runFor(millis(20));
    bench.deliver(kSessionStop);
    // Past the factory session of 3 s, so a no-read report from a session not really ended would
    // show up too.
    bench.runFor(kernel::seconds(4));
    EXPECT_EQ(bench.sentBytes(), (std::vector<Bytes>{kAck, kAck}));
    // A request counts once the session starts, whether or not it yields a decode.
    EXPECT_EQ(bench.engine.decodeRequests(), 1u);
    EXPECT_EQ(bench.engine.decodes(), 0u);
}

TEST(ScanEngineTest, RefusesBarcodesItCannotPresent) {
    Bench bench;
    EXPECT_FALSE(bench.engine.presentBarcode("Code 4711", "ABC"));
    EXPECT_FALSE(bench.engine.presentBarcode(0x0D, text("ABC")));
    // 0x03 is the code type of the Code 128 reports above, so the length alone, one byte over the
    // limit, is the reason here.
    EXPECT_FALSE(bench.engine.presentBarcode(0x03, Bytes(kMaxBarcodeData + 1, 'A')));
    // A refused barcode leaves nothing behind for a later session to decode.
    EXPECT_FALSE(bench.engine.barcodePresented());
}

// --- Sleep, wake and power ---

TEST(ScanEngineTest, FallsAsleepWhenIdleAndWakesOnAPulse) {
    Bench bench({.idleTime = kernel::seconds(1), .wakeDelay = millis(2)});
    // Holds the wake line high, so that the pulse further down has a falling edge to make.
    bench.podInUse();
    bench.exchange(kScannerEnable);
    const Micros quietFrom = bench.now();  // the host's RTS drop is the last traffic
    // Stops one microsecond before the idle time is over, when the engine must still be awake. The
    // ready line is low while the engine is awake and high when it sleeps or has no power.
    bench.runTo(quietFrom + kernel::seconds(1) - 1);
    EXPECT_FALSE(bench.engine.asleep());
    EXPECT_FALSE(bench.readyLineHigh());
    bench.runFor(1);
    EXPECT_TRUE(bench.engine.asleep());
    EXPECT_TRUE(bench.readyLineHigh());

    // Asleep: no CTS and no answer.
    bench.exchange(kAimerOn);
    bench.runFor(millis(50));
    EXPECT_EQ(bench.line.sent.size(), 1u);
    // Both edges belong to the first exchange: CTS up and down once, and no third for the sleeping
    // engine.
    EXPECT_EQ(bench.line.rtsEdges.size(), 2u);
    EXPECT_FALSE(bench.engine.aiming());

    // The wake delay counts from the falling edge. The pulse itself lasts 1 ms of the 2 ms, so the
    // time must be taken before it.
    const Micros pulse = bench.now();
    bench.wakePulse();
    bench.runTo(pulse + millis(2) - 1);
    EXPECT_TRUE(bench.readyLineHigh());
    bench.runFor(1);
    EXPECT_FALSE(bench.readyLineHigh());
    EXPECT_FALSE(bench.engine.asleep());
    bench.exchange(kAimerOn);
    // Just one new acknowledgement: the command sent during sleep is lost and not answered later.
    EXPECT_EQ(bench.line.sent.size(), 2u);
    EXPECT_TRUE(bench.engine.aiming());
}

TEST(ScanEngineTest, StaysAsleepWhenItNeverWakes) {
    Bench bench({.idleTime = millis(100)});
    bench.engine.faults().neverWake = true;
    bench.podInUse();
    // Twice the idle time, so the engine is surely asleep before the pulse.
    bench.runFor(millis(200));
    ASSERT_TRUE(bench.engine.asleep());
    bench.wakePulse();
    bench.runFor(kernel::seconds(2));
    EXPECT_TRUE(bench.engine.asleep());
    EXPECT_TRUE(bench.readyLineHigh());
}

// The host holds the wake line low while it waits for the ready line; the engine that would not
// wake is sound again meanwhile: it wakes on the line held low, without a new falling edge.
TEST(ScanEngineTest, WakesOnAWakeLineHeldLowOnceItsFaultIsCleared) {
    Bench bench({.idleTime = millis(100)});
    bench.engine.faults().neverWake = true;
    bench.podInUse();
    bench.runFor(millis(200));
    ASSERT_TRUE(bench.engine.asleep());
    // Lowers the wake line alone (mask 0x400) and leaves it low, where wakePulse would raise it
    // again.
    bench.pod.QXSetGPIO(0, 0x400);
    bench.runFor(millis(500));
    ASSERT_TRUE(bench.engine.asleep());
    bench.engine.clearFaults();
    // The whole default wake delay of 2 ms runs from the clearing of the fault, not from the edge
    // 500 ms before it.
    bench.runFor(millis(2) - 1);
    EXPECT_TRUE(bench.engine.asleep());
    bench.runFor(1);
    EXPECT_FALSE(bench.engine.asleep());
    EXPECT_FALSE(bench.readyLineHigh());
}

TEST(ScanEngineTest, StaysAwakeWhileDecoding) {
    // With no answer time-out the engine goes on waiting for the host, and that wait must keep it
    // awake for ten times its idle time.
    Bench bench({.answerTimeout = kernel::kNever, .idleTime = millis(200)});
    ASSERT_TRUE(bench.engine.presentBarcode("Code 128", "ABC"));
    startSession(bench);
    bench.runFor(kernel::seconds(2));
    EXPECT_FALSE(bench.engine.asleep());
    // The acknowledgement ends the wait; only now can the idle time run out.
    bench.deliver(kHostAck);
    bench.runFor(kernel::seconds(1));
    EXPECT_TRUE(bench.engine.asleep());
}

TEST(ScanEngineTest, PowerDownResetsRateAndParameters) {
    Bench bench;
    bench.podInUse();
    // Baud code 11, session time 7.7 s.
    bench.exchange({0x09, 0xC6, 0x04, 0x00, 0xFF, 0x9C, 0x0B, 0x88, 0x4D, 0xFC, 0xB2});
    // The engine is at 115200 baud by now, but the bench's line hands bytes over whatever the
    // rate, so the exchange works as before.
    bench.exchange(kAimerOn);
    ASSERT_EQ(bench.engine.rate(), 115200u);
    ASSERT_EQ(bench.engine.parameter(PRM_SESSION_TIME), 77);

    bench.pod.QXSetGPIO(0x100, 0x100);  // line 8 high: the pod is powered down
    // Checked without running the clock: losing power takes effect within the call that moves the
    // line.
    EXPECT_FALSE(bench.engine.powered());
    EXPECT_EQ(bench.engine.rate(), 9600u);
    EXPECT_EQ(bench.engine.parameter(PRM_SESSION_TIME), 30);
    EXPECT_EQ(bench.engine.parameter(PRM_HOST_BAUD), 6);
    EXPECT_FALSE(bench.engine.aiming());
    EXPECT_TRUE(bench.readyLineHigh());
    const std::size_t sentBefore = bench.line.sent.size();
    bench.exchange(kAimerOn);
    // Without power the command is neither answered nor stored for later.
    EXPECT_EQ(bench.line.sent.size(), sentBefore);

    bench.podInUse();
    EXPECT_TRUE(bench.engine.powered());
    EXPECT_FALSE(bench.readyLineHigh());
    bench.exchange(kAimerOn);
    // One acknowledgement more, for this command only; the one sent while the power was off does
    // not reappear.
    EXPECT_EQ(bench.line.sent.size(), sentBefore + 1);
}

// Taken out while it works, the pod takes its engine along: no CTS, no answer, the ready line
// high; put back, the engine starts afresh, at 9600 baud with its factory parameters.
TEST(ScanEngineTest, PodTakenOutTakesTheEngineWithIt) {
    Bench bench;
    bench.podInUse();
    // Baud code 11, session time 7.7 s.
    bench.exchange({0x09, 0xC6, 0x04, 0x00, 0xFF, 0x9C, 0x0B, 0x88, 0x4D, 0xFC, 0xB2});
    ASSERT_EQ(bench.engine.rate(), 115200u);
    const std::size_t sentBefore = bench.line.sent.size();

    bench.pod.removePod();
    EXPECT_FALSE(bench.engine.powered());
    EXPECT_TRUE(bench.readyLineHigh());
    // A sleeping engine would answer this pulse by pulling the ready line low. That it stays high
    // tells a missing engine from one asleep.
    bench.wakePulse();
    bench.runFor(kernel::seconds(1));
    EXPECT_TRUE(bench.readyLineHigh());
    bench.line.setHostRts(true);
    bench.runFor(kernel::seconds(1));
    EXPECT_FALSE(bench.line.rts());
    bench.deliver(kAimerOn);
    bench.runFor(kernel::seconds(1));
    // RTS goes down before the pod is put back, so the next exchange starts with a fresh rising
    // edge.
    bench.line.setHostRts(false);
    EXPECT_EQ(bench.line.sent.size(), sentBefore);
    EXPECT_FALSE(bench.engine.aiming());

    bench.pod.fitPod(kShieldedPod);
    EXPECT_TRUE(bench.engine.powered());
    EXPECT_FALSE(bench.readyLineHigh());
    // Fitting the pod is a fresh start: the 115200 baud and the session time of 7.7 s written
    // above are gone.
    EXPECT_EQ(bench.engine.rate(), 9600u);
    EXPECT_EQ(bench.engine.parameter(PRM_SESSION_TIME), 30);
    bench.exchange(kAimerOn);
    EXPECT_EQ(bench.line.sent.size(), sentBefore + 1);
    EXPECT_TRUE(bench.engine.aiming());
}

// --- Faults ---

TEST(ScanEngineTest, AnswersCommandsAsItsFaultsSay) {
    struct Case {
        const char* name;
        std::function<void(EngineFaults&)> set;
        std::vector<Bytes> answers;  // to the aimer on command three times
        bool aimingAfter;
    };
    const Bytes event = {0x04, 0xF6, 0x00, 0x00, 0xFF, 0x06};
    // The acknowledgement's check word 0xFF2C with its low byte inverted, 0x2C to 0xD3.
    const Bytes corrupted = {0x04, 0xD0, 0x00, 0x00, 0xFF, 0xD3};
    // The four header bytes without the check word.
    const Bytes cut = {0x04, 0xD0, 0x00, 0x00};
    // A plain number counts down and then lets the engine answer normally, while kAlways does not
    // run out. A command that is rejected or ignored is not carried out, so aiming stays off where
    // the fault lasts for all three.
    const Case cases[] = {
        {"two rejected", [](EngineFaults& f) { f.nakCommands = 2; }, {kNak, kNak, kAck}, true},
        {"one wrong opcode",
         [](EngineFaults& f) { f.wrongOpcodeCommands = 1; },
         {event, kAck, kAck},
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
        {"bad check word once",
         [](EngineFaults& f) { f.corruptSends = 1; },
         {corrupted, kAck, kAck},
         true},
        {"cut short once", [](EngineFaults& f) { f.cutShortSends = 1; }, {cut, kAck, kAck}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        c.set(bench.engine.faults());
        // Three rounds are one more than the longest counted fault here, so every such case ends
        // with a sound answer.
        for (int i = 0; i < 3; ++i) {
            bench.exchange(kAimerOn);
        }
        EXPECT_EQ(bench.sentBytes(), c.answers);
        EXPECT_EQ(bench.engine.aiming(), c.aimingAfter);
    }
}

TEST(ScanEngineTest, SendsAnEventBeforeTheDataOfTheNextDecode) {
    Bench bench;
    // Set before the session start, yet the acknowledgement is unaffected: the event appears only
    // where the decode report was due, and at its time.
    bench.engine.faults().unexpectedPacketInNextDecode = true;
    ASSERT_TRUE(bench.engine.presentBarcode("Code 128", "ABC"));
    const Micros arrived = startSession(bench);
    bench.runFor(millis(60));
    ASSERT_EQ(bench.line.sent.size(), 2u);
    EXPECT_EQ(bench.line.sent[1].bytes, (Bytes{0x05, 0xF6, 0x00, 0x00, 0x01, 0xFF, 0x04}));
    EXPECT_EQ(bench.line.sent[1].start, arrived + kProcessing + kDecode);

    // The host refuses it; the barcode follows, and the next decode is clean.
    const Bytes abc = {0x08, 0xF3, 0x00, 0x00, 0x03, 0x41, 0x42, 0x43, 0xFE, 0x3C};
    const Micros refused = bench.exchange(kHostNak);
    bench.runFor(millis(5));
    ASSERT_EQ(bench.line.sent.size(), 3u);
    // The refusal brings the barcode and not the event again. After an ordinary report the same
    // OP_NAK would repeat the message.
    EXPECT_EQ(bench.line.sent[2].bytes, abc);
    EXPECT_EQ(bench.line.sent[2].start, refused + millis(10) + kProcessing);
    bench.exchange(kHostAck);
    // The barcode stays presented after it has been delivered, so a second session reads it
    // without a new call.
    bench.exchange(kSessionStart);
    bench.runFor(millis(100));
    // Acknowledgement, event, data, acknowledgement, data: the event came only once.
    ASSERT_EQ(bench.line.sent.size(), 5u);
    EXPECT_EQ(bench.line.sent[4].bytes, abc);
}

TEST(ScanEngineTest, ResendsADecodeMessageSentWithABadCheckWord) {
    Bench bench;
    ASSERT_TRUE(bench.engine.presentBarcode("Aztec", "Z"));
    startSession(bench);
    bench.runFor(millis(20));  // the OP_ACK has gone; the next message is the data
    // This fault hits the next message of whatever kind, so it must be set only after the
    // acknowledgement has gone, 7.25 ms into the session.
    bench.engine.faults().corruptSends = 1;
    // Brings the clock to 60 ms after the command, past the report due at 51 ms.
    bench.runFor(millis(40));
    ASSERT_EQ(bench.line.sent.size(), 2u);
    EXPECT_EQ(bench.line.sent[1].bytes, (Bytes{0x06, 0xF3, 0x00, 0x00, 0x2D, 0x5A, 0xFE, 0x7F}));
    bench.exchange(kHostNak);
    bench.runFor(millis(5));
    ASSERT_EQ(bench.line.sent.size(), 3u);
    // As with corruptDecodeReports, the fault touches the bytes sent and not the message kept for
    // the resend.
    EXPECT_EQ(bench.line.sent[2].bytes, (Bytes{0x06, 0xF3, 0x00, 0x00, 0x2D, 0x5A, 0xFE, 0x80}));
}

}  // namespace
}  // namespace sim::hw::testing
