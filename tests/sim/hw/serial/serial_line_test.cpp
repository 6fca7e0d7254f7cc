// The null-modem line on its own: bytes at their exact wire times, control lines seen across,
// rates that do not match, a full receive queue, and the wire trace.
#include "sim/hw/serial/serial_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/serial.h"
#include "sim/kernel/scheduler.h"

namespace sim::hw {
namespace {

using kernel::Micros;
using Bytes = std::vector<std::uint8_t>;

// Takes every byte as it arrives, with its time, and counts line changes.
class Recorder final : public SerialEndListener {
public:
    // Registers itself at once, so arrivals and line changes at this end come here from now on. It
    // keeps references only: the scheduler and the line must outlive it.
    Recorder(kernel::Scheduler& scheduler, SerialLineEnd& end) : scheduler_(scheduler), end_(end) {
        end_.setListener(this);
    }
    // Takes the listener off the end so that the line is not left pointing at a dead object. The
    // tests declare a Recorder after the line it listens to, so it is destroyed while the line
    // still exists.
    ~Recorder() override { end_.setListener(nullptr); }

    // Drains the end one byte at a time until receive() gives none. Each byte is stamped with the
    // clock at the callback, so the exact times expected below hold only if the end calls this as
    // each byte lands; bytes found waiting together would share one time.
    void bytesArrived() override {
        std::uint8_t byte = 0;
        while (end_.receive({&byte, 1}) == 1) {
            bytes.push_back(byte);
            times.push_back(scheduler_.now());
        }
    }
    void modemLinesChanged() override { ++lineChanges; }

    Bytes bytes;
    std::vector<Micros> times;
    int lineChanges = 0;

private:
    kernel::Scheduler& scheduler_;
    SerialLineEnd& end_;
};

// The values wrap after 255, so byte 256 is 0 again and the 1000-byte run repeats the pattern.
Bytes counting(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    return bytes;
}

class SerialLineTest : public ::testing::Test {
protected:
    // Declared before the line, which is built on it, so it is also destroyed after the line.
    kernel::Scheduler scheduler;
    SerialLine line{scheduler};
};

// A byte takes ten bits here, so byte k lands at k x 10,000,000 / rate microseconds, rounded up.
// At 9600 baud the second is due at 2083.3 and lands at 2084, while the third is due at exactly
// 3125. Rounding each byte on its own would give 3126 for the third.
TEST_F(SerialLineTest, EachByteArrivesAtItsExactWireTime) {
    struct Case {
        std::uint32_t rate;
        std::size_t count;
        std::vector<Micros> firstTimes;
        Micros lastTime;
    };
    const Case cases[] = {
        {9600, 6, {1042, 2084, 3125, 4167, 5209, 6250}, 6250},
        {115200, 6, {87, 174, 261, 348, 435, 521}, 521},
        // Counted from the start of the run, so 1000 bytes take 86806 us, not 1000 x 87.
        {115200, 1000, {87, 174, 261}, 86806},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // Each case gets its own clock and line instead of the fixture's, because the expected
        // times are absolute and count from zero.
        kernel::Scheduler clock;
        SerialLine wire(clock);
        Recorder engine(clock, wire.device());
        wire.host().setRate(c.rate);
        wire.device().setRate(c.rate);
        // send() returns the time its last byte will land, and does so before the clock has moved.
        EXPECT_EQ(wire.host().send(counting(c.count)), c.lastTime);
        EXPECT_EQ(wire.host().sendingUntil(), c.lastTime);
        clock.runUntilIdle(kernel::seconds(1));
        ASSERT_EQ(engine.times.size(), c.count);
        EXPECT_EQ(engine.bytes, counting(c.count));
        EXPECT_EQ(
            std::vector<Micros>(engine.times.begin(), engine.times.begin() + c.firstTimes.size()),
            c.firstTimes);
        EXPECT_EQ(engine.times.back(), c.lastTime);
        EXPECT_EQ(wire.device().lastArrival(), c.lastTime);
        // An idle end reports the current time here, so this also shows that the clock stopped at
        // the last arrival.
        EXPECT_EQ(wire.host().sendingUntil(), c.lastTime);
    }
}

// Four bytes sent in two calls count as one run: the last is due at 4 x 1041.67, so 4167. A second
// run started at the rounded 2084 would end at 4168.
TEST_F(SerialLineTest, SendsQueueBehindWhatIsStillOnTheWire) {
    Recorder engine(scheduler, line.device());
    line.host().send(Bytes{0xA0, 0xA1});
    scheduler.runFor(500);
    // Still sending: the next bytes follow on without a gap.
    EXPECT_EQ(line.host().send(Bytes{0xA2, 0xA3}), 4167u);
    // At 500 us not even the first byte has landed (that is at 1042), so both sends count in full.
    EXPECT_EQ(line.host().inFlight(), 4u);
    // Less the 500 us already run, so the clock stands at exactly 10 ms for the next checks.
    scheduler.runFor(kernel::millis(10) - 500);
    // Idle again: a send starts now.
    EXPECT_EQ(line.host().sendingUntil(), kernel::millis(10));
    line.host().send(Bytes{0xA4});
    scheduler.runUntilIdle(kernel::seconds(1));
    EXPECT_EQ(engine.times, (std::vector<Micros>{1042, 2084, 3125, 4167, 11042}));
    EXPECT_EQ(engine.bytes, (Bytes{0xA0, 0xA1, 0xA2, 0xA3, 0xA4}));
    // One packet per send() call, even though the second send joined the run of the first.
    ASSERT_EQ(line.trace().size(), 3u);
    EXPECT_EQ(line.trace().packet(0).time, 0u);
    EXPECT_EQ(line.trace().packet(1).time, 2084u);  // when the wire was free for it
    EXPECT_EQ(line.trace().packet(2).time, kernel::millis(10));
}

TEST_F(SerialLineTest, EachEndSeesTheOthersRtsAsCtsAndDtrAsDsr) {
    Recorder handheld(scheduler, line.host());
    Recorder engine(scheduler, line.device());
    struct Case {
        SerialLineEnd& from;
        bool rts;
        bool dtr;
    };
    const Case cases[] = {
        {line.host(), true, false},   {line.host(), true, true},    {line.host(), false, true},
        {line.device(), true, false}, {line.device(), false, true}, {line.device(), false, false},
    };
    // The lines keep their levels from one case to the next, so the order of the table matters.
    for (const Case& c : cases) {
        SerialLineEnd& to = &c.from == &line.host() ? line.device() : line.host();
        Recorder& listener = &c.from == &line.host() ? engine : handheld;
        Recorder& sender = &c.from == &line.host() ? handheld : engine;
        const int changesBefore = listener.lineChanges;
        const int senderChangesBefore = sender.lineChanges;
        // Must be worked out before the setters run, as it compares the old levels with the new
        // ones.
        const bool changed = c.from.rts() != c.rts || c.from.dtr() != c.dtr;
        c.from.setRts(c.rts);
        c.from.setDtr(c.dtr);
        EXPECT_EQ(to.cts(), c.rts);
        EXPECT_EQ(to.dsr(), c.dtr);
        // Asks for more calls than before, not for an exact number: the fifth case moves RTS and
        // DTR together, through two setters.
        EXPECT_EQ(listener.lineChanges > changesBefore, changed);
        EXPECT_EQ(sender.lineChanges, senderChangesBefore);
    }
    // Setting a line to the level it has is no change.
    const int before = engine.lineChanges;
    line.host().setRts(line.host().rts());
    EXPECT_EQ(engine.lineChanges, before);
}

TEST_F(SerialLineTest, BytesAtAnotherRateArriveGarbledButAsMany) {
    struct Case {
        std::uint32_t sender;
        std::uint32_t receiver;
        bool garbled;
    };
    const Case cases[] = {
        {9600, 9600, false},
        {115200, 115200, false},
        {9600, 115200, true},
        {115200, 9600, true},
    };
    const Bytes sent = {0x04, 0xE4, 0x04, 0x00, 0xFF, 0x14, 0x80, 0x7F};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sender << " to " << c.receiver);
        kernel::Scheduler clock;
        SerialLine wire(clock);
        Recorder engine(clock, wire.device());
        wire.host().setRate(c.sender);
        wire.device().setRate(c.receiver);
        wire.host().send(sent);
        clock.runUntilIdle(kernel::seconds(1));
        ASSERT_EQ(engine.bytes.size(), sent.size());
        // With unequal rates each single byte must differ from the one sent, not just the sequence
        // as a whole.
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(engine.bytes[i] != sent[i], c.garbled) << i;
        }
        EXPECT_EQ(wire.device().takeErrors(), c.garbled ? platform::kCeFrame : 0u);
        // The trace keeps what was sent.
        EXPECT_EQ(Bytes(wire.trace().packet(0).bytes.begin(), wire.trace().packet(0).bytes.end()),
                  sent);
    }
    // The same bytes at the same wrong rate garble the same way every time.
    kernel::Scheduler a, b;
    // Two lines on two separate clocks share nothing but their input, so equal results mean the
    // garbling depends on the bytes and the rates alone.
    SerialLine first(a), second(b);
    Recorder one(a, first.device()), two(b, second.device());
    for (SerialLine* wire : {&first, &second}) {
        // Only the receiver's rate is set; the sender stays at its default of 9600 baud.
        wire->device().setRate(115200);
        wire->host().send(sent);
    }
    a.runUntilIdle(kernel::seconds(1));
    b.runUntilIdle(kernel::seconds(1));
    EXPECT_EQ(one.bytes, two.bytes);
}

// A frame is a start bit, the data bits, a parity bit if there is one, and the stop bits. Seven
// data bits with even parity make ten bits, just as eight without parity do, so equal timing does
// not make two frames match. In the last case the sender has ten bits and the receiver eleven, and
// the time follows the sender.
TEST_F(SerialLineTest, FramesSetEachBytesWireTimeAndMustMatchAtBothEnds) {
    struct Case {
        SerialFrame sender;
        SerialFrame receiver;
        Micros lastOfFour;  // at 9600 baud
        bool garbled;
    };
    const SerialFrame sevenEvenOne{7, SerialParity::Even, SerialStopBits::One};
    const SerialFrame eightNoneTwo{8, SerialParity::None, SerialStopBits::Two};
    const SerialFrame fiveNoneHalf{5, SerialParity::None, SerialStopBits::OneAndHalf};
    const Case cases[] = {
        // 10 bits a byte: 4 bytes take 40 bit times.
        {kEightNoneOne, kEightNoneOne, 4167, false},
        {sevenEvenOne, sevenEvenOne, 4167, false},
        // 11 bits: 4583.3 us, rounded up.
        {eightNoneTwo, eightNoneTwo, 4584, false},
        // 7.5 bits: 3125 us.
        {fiveNoneHalf, fiveNoneHalf, 3125, false},
        {sevenEvenOne, kEightNoneOne, 4167, true},
        {kEightNoneOne, eightNoneTwo, 4167, true},
    };
    const Bytes sent = {0x41, 0xC2, 0x1F, 0x7E};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sender.halfBits() << " to " << c.receiver.halfBits());
        kernel::Scheduler clock;
        SerialLine wire(clock);
        Recorder engine(clock, wire.device());
        wire.host().setFrame(c.sender);
        wire.device().setFrame(c.receiver);
        EXPECT_EQ(wire.host().send(sent), c.lastOfFour);
        clock.runUntilIdle(kernel::seconds(1));
        ASSERT_EQ(engine.bytes.size(), sent.size());
        EXPECT_EQ(engine.times.back(), c.lastOfFour);
        for (std::size_t i = 0; i < sent.size(); ++i) {
            // A receiver in the sender's frame keeps the data bits that frame carries.
            const auto kept = static_cast<std::uint8_t>(sent[i] & c.receiver.dataMask());
            // With matching seven-bit frames 0xC2 arrives as 0x42, which counts as correct, so the
            // comparison is with the masked value and not with the byte sent.
            EXPECT_EQ(engine.bytes[i] != kept, c.garbled) << i;
        }
        EXPECT_EQ(wire.device().takeErrors(), c.garbled ? platform::kCeFrame : 0u);
    }
    // A frame of 4 or 9 data bits cannot be set.
    line.host().setFrame({4, SerialParity::None, SerialStopBits::One});
    // Both calls are refused without a result to check; the sign is that the end still has its
    // default frame.
    line.host().setFrame({9, SerialParity::None, SerialStopBits::One});
    EXPECT_EQ(line.host().frame(), kEightNoneOne);
}

TEST_F(SerialLineTest, ChangingTheFrameStartsANewRun) {
    Recorder engine(scheduler, line.device());
    line.host().send(Bytes{0x01, 0x02});
    // Queued behind the first two, at 11 bits a byte from where they end.
    line.host().setFrame({8, SerialParity::Odd, SerialStopBits::One});
    // The first run ends at 2084. One byte of 11 bits takes 1145.8 us, rounded up to 1146.
    EXPECT_EQ(line.host().send(Bytes{0x03}), 2084u + 1146u);
}

TEST_F(SerialLineTest, FullReceiveQueueLosesTheBytesThatFindItFull) {
    // No Recorder listens in this test: it would empty the queue as bytes land, and the queue
    // would never fill.
    line.device().setReceiveCapacity(4);
    line.host().send(counting(6));
    scheduler.runUntilIdle(kernel::seconds(1));
    EXPECT_EQ(line.device().available(), 4u);
    EXPECT_EQ(line.device().takeErrors(), platform::kCeRxOver);
    // Taking the errors clears them, so a second look finds none.
    EXPECT_EQ(line.device().takeErrors(), 0u);
    Bytes got(8);
    // The buffer is larger than what is queued; cutting it to the count returned leaves the four
    // oldest bytes, 0 to 3. Bytes 4 and 5 were dropped.
    got.resize(line.device().receive(got));
    EXPECT_EQ(got, counting(4));
    // The receiver still saw the last byte come in.
    EXPECT_EQ(line.device().lastArrival(), 6250u);
}

TEST_F(SerialLineTest, AbortedSendStopsWhatHasNotArrived) {
    Recorder engine(scheduler, line.device());
    line.host().send(counting(4));
    // Bytes land at 1042, 2084 and 3125, so at 2100 two are in and the third is partly sent; the
    // abort loses that one too.
    scheduler.runFor(2100);
    line.host().abortSending();
    EXPECT_EQ(line.host().inFlight(), 0u);
    EXPECT_EQ(line.host().sendingUntil(), 2100u);
    scheduler.runUntilIdle(kernel::seconds(1));
    EXPECT_EQ(engine.bytes, counting(2));
    // The next send starts at once.
    EXPECT_EQ(line.host().send(Bytes{0x55}), 2100u + 1042u);
}

TEST_F(SerialLineTest, TraceTextHasOneSendALineWithItsTimeDirectionAndBytes) {
    line.host().send(Bytes{0x04, 0xE4, 0x04, 0x00, 0xFF, 0x14});
    scheduler.runFor(12345);
    line.device().send(Bytes{0x04, 0xD0, 0x00, 0x00, 0xFF, 0x2C});
    // Less the time already run, so that the third send starts at exactly 2 s, printed as 2000.000
    // ms.
    scheduler.runFor(kernel::seconds(2) - 12345);
    line.host().send(Bytes{0xAB});
    scheduler.runUntilIdle(kernel::seconds(1));
    EXPECT_EQ(line.traceText(),
              "0.000 H> 04 E4 04 00 FF 14\n"
              "12.345 E> 04 D0 00 00 FF 2C\n"
              "2000.000 H> AB\n");
    const SerialTracePacket reply = line.trace().packet(1);
    EXPECT_EQ(reply.time, 12345u);
    EXPECT_EQ(reply.direction, SerialDirection::DeviceToHost);
    EXPECT_EQ(reply.bytes.size(), 6u);
    // An empty send puts nothing on the wire and nothing in the trace.
    line.host().send({});
    EXPECT_EQ(line.trace().size(), 3u);
    line.trace().clear();
    EXPECT_EQ(line.traceText(), "");
}

}  // namespace
}  // namespace sim::hw
