// The serial link to the scan engine: the RTS/CTS handshake, sends with and without the
// engine's acknowledgement and their retries, reading one packet, and purging stale input,
// against the simulated line and engine. Times are virtual and exact. At the pod's opening rate
// of 9600 baud a byte takes 10 bits, so k bytes take ceil(k x 10'000'000 / 9600) us; the engine
// raises CTS 0.2 ms after RTS and answers a command 1 ms after its last byte.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "codewick/engine/fixed_packets.h"
#include "codewick/engine/link_error.h"
#include "codewick/engine/packet.h"
#include "codewick/engine/param_packets.h"
#include "sim/hw/serial/serial_port_faults.h"
#include "sim/hw/serial/serial_trace.h"
#include "tests/codewick/engine/engine_rig.h"

namespace codewick::engine {
namespace {

using sim::hw::SerialCall;
using sim::hw::SerialDirection;
using sim::kernel::Micros;
using sim::kernel::millis;
using testing::EngineRig;
using testing::runWithOpenPod;
using Texts = std::vector<std::u16string>;

constexpr Micros wire9600(std::uint64_t bytes) {
    return (bytes * 10'000'000 + 9599) / 9600;
}

// One attempt of a send whose reply is already waiting when RTS drops: 10 ms to the first CTS
// check, the write, 10 ms to the RTS drop.
constexpr Micros attempt(std::uint64_t bytes) {
    return millis(10) + wire9600(bytes) + millis(10);
}

constexpr char16_t kLengthNotRead[] = u"ERROR in ReadScanner ReadFile - Bytes Read is 0\r\n";
constexpr char16_t kReadFailed[] = u"ERROR in ReadFile\r\n";
constexpr char16_t kWriteFailed[] = u"ERROR in WriteFile\r\n";

// The wire trace from `start` on, one send a line: "ms direction bytes".
std::vector<std::string> traceFrom(const sim::hw::SerialTrace& trace, Micros start) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        sim::hw::SerialTracePacket packet = trace.packet(i);
        packet.time -= start;
        out.push_back(sim::hw::SerialTrace::line(packet));
    }
    return out;
}

// A trace time: milliseconds with three decimals.
std::string at(Micros t) {
    const std::string fraction = std::to_string(1000 + t % 1000).substr(1);
    return std::to_string(t / 1000) + "." + fraction;
}

std::u16string decimal(unsigned value) {
    const std::string text = std::to_string(value);
    return {text.begin(), text.end()};
}

std::size_t hostSends(const sim::hw::SerialTrace& trace) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        count += trace.packet(i).direction == SerialDirection::HostToDevice ? 1 : 0;
    }
    return count;
}

bool standingTimeouts(const platform::CommTimeouts& t) {
    return t.readIntervalTimeout == 10 && t.readTotalTimeoutMultiplier == 3 &&
           t.readTotalTimeoutConstant == 50 && t.writeTotalTimeoutMultiplier == 3 &&
           t.writeTotalTimeoutConstant == 50;
}

// What one link operation did.
struct Outcome {
    LinkError result = LinkError::Ok;
    LinkError kept = LinkError::Ok;  // lastLinkError afterwards
    std::uint16_t retries = 0;
    Micros took = 0;
};

template <class Operation>
Outcome measure(EngineRig& rig, EngineLink& link, Operation operation) {
    const Micros begin = rig.now();
    Outcome outcome;
    outcome.result = operation();
    outcome.took = rig.now() - begin;
    outcome.kept = link.lastLinkError();
    outcome.retries = link.retryCount();
    return outcome;
}

// A faulty engine or port, set up between the pod's opening and the operation.
using Fault = std::function<void(EngineRig&)>;

void noFault(EngineRig&) {}
Fault engineNaks(std::uint32_t times) {
    return [times](EngineRig& r) { r.engine.faults().nakCommands = times; };
}
Fault engineSilent(std::uint32_t times) {
    return [times](EngineRig& r) { r.engine.faults().silentCommands = times; };
}
Fault engineAnswersOtherPackets(std::uint32_t times) {
    return [times](EngineRig& r) { r.engine.faults().wrongOpcodeCommands = times; };
}
Fault portFails(SerialCall call, std::uint32_t times) {
    return [call, times](EngineRig& r) { r.port.faults().failNext(call, times); };
}
// The port's read calls pass `passing` times, then one fails.
Fault portFailsAfter(SerialCall call, std::uint32_t passing) {
    return [call, passing](EngineRig& r) { r.port.faults().failAfter(call, passing, 1); };
}
Fault portAlwaysFails(SerialCall call) {
    return [call](EngineRig& r) { r.port.faults().failAlways(call); };
}
void ctsNever(EngineRig& r) {
    r.engine.faults().neverRaiseCts = true;
}
void engineCorruptsNext(EngineRig& r) {
    r.engine.faults().corruptSends = 1;
}
void engineCutsNextByTwo(EngineRig& r) {
    r.engine.faults().cutShortSends = 1;
    r.engine.faults().cutShortBy = 2;
}
Fault writesCutTo(std::uint32_t bytes, std::uint32_t times) {
    return [bytes, times](EngineRig& r) { r.port.faults().shortenWrites(bytes, times); };
}

TEST(RequestToSendTest, WaitsForCtsAndTellsWhyItFailed) {
    struct Case {
        const char* name;
        Fault fault;
        LinkError result;
        Micros took;
        std::size_t statusReads;
        const char16_t* logged;
    };
    // clang-format off
    const Case cases[] = {
        // The first status read only clears a stale change; the second is the first check.
        {"CTS comes", noFault, LinkError::Ok, millis(10), 2, nullptr},
        // 10 ms, then 1000 checks 1 ms apart.
        {"CTS never comes", ctsNever, LinkError::CtsTimeout, millis(1009), 1001,
         u"ERROR: RequestToSend error code 18\r\n"},
        {"status unreadable", portAlwaysFails(SerialCall::GetCommModemStatus),
         LinkError::ModemStatusFailed, millis(1009), 1001,
         u"ERROR: RequestToSend error code 19\r\n"},
        {"RTS refused", portAlwaysFails(SerialCall::EscapeCommFunction), LinkError::RtsFailed, 0,
         1, u"ERROR: RequestToSend error code 20\r\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::machines::SimulationOptions options;
        options.scheduler.trace = true;
        EngineRig rig(options);
        Micros start = 0;
        Outcome outcome;
        bool rtsAfter = false;
        std::size_t statusReads = 0;
        runWithOpenPod(rig, &start, [&](platform::System&, EngineLink& link) {
            c.fault(rig);
            const auto& trace = rig.runner.sim.scheduler().trace();
            const std::size_t before = trace.size();
            outcome = measure(rig, link, [&] { return link.RequestToSend(1000); });
            for (std::size_t i = before; i < trace.size(); ++i) {
                statusReads += std::string_view(trace[i].call) == "getCommModemStatus" ? 1 : 0;
            }
            rtsAfter = rig.port.end().rts();
        });
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.kept, c.result);
        EXPECT_EQ(outcome.took, c.took);
        EXPECT_EQ(statusReads, c.statusReads);
        // RTS stays raised after a failed handshake too, until a write drops it.
        EXPECT_EQ(rtsAfter, c.result != LinkError::RtsFailed);
        EXPECT_EQ(rig.debugTexts(), c.logged ? Texts{c.logged} : Texts{});
    }
}

TEST(LinkSendTest, AnEngineThatNeverRaisesCtsFailsEverySendWith20) {
    EngineRig rig;
    rig.engine.faults().neverRaiseCts = true;
    Micros start = 0;
    Outcome packet, scan;
    runWithOpenPod(rig, &start, [&](platform::System&, EngineLink& link) {
        packet = measure(rig, link, [&] { return link.SendPacket_3(packets::AIM_ON, true); });
        scan = measure(rig, link, [&] { return link.SendScan(packets::START_DECODE); });
    });
    for (const Outcome& o : {packet, scan}) {
        EXPECT_EQ(o.result, LinkError::RtsFailed);
        EXPECT_EQ(o.kept, LinkError::RtsFailed);
        EXPECT_EQ(o.took, millis(1009));
        EXPECT_EQ(o.retries, 0);
    }
    // Only the handshake's own line: the sends return at once, without logging or purging.
    EXPECT_EQ(rig.debugTexts(), (Texts{u"ERROR: RequestToSend error code 18\r\n",
                                       u"ERROR: RequestToSend error code 18\r\n"}));
    EXPECT_EQ(rig.line.trace().size(), 0u);
}

struct SendCase {
    const char* name;
    Fault fault;
    LinkError result;
    std::uint16_t retries;
    std::size_t writes;  // packets that reached the wire
    Micros took;
    Texts logged;
};

void checkSend(const SendCase& c, const Outcome& outcome, EngineRig& rig) {
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.kept, c.result);
    EXPECT_EQ(outcome.retries, c.retries);
    EXPECT_EQ(outcome.took, c.took);
    EXPECT_EQ(hostSends(rig.line.trace()), c.writes);
    EXPECT_EQ(rig.debugTexts(), c.logged);
    EXPECT_TRUE(standingTimeouts(rig.port.timeouts()));
}

TEST(LinkSendTest, SendScanRetriesRejectionsAndSilenceButNeverAFailedWrite) {
    const Micros one = attempt(6);
    // A reply that never comes costs the short read of its length byte: 2 ms + 20 ms.
    const Micros silent = one + millis(22);
    const Texts noAck{u"ERROR: SendScan error code 13\r\n"};
    const Texts writeFailed{kWriteFailed, u"ERROR: SendScan error code 3\r\n"};
    // clang-format off
    const SendCase cases[] = {
        {"accepted", noFault, LinkError::Ok, 0, 1, one, {}},
        {"rejected twice", engineNaks(2), LinkError::Ok, 2, 3, 3 * one + millis(100), {}},
        // Three writes and two pauses of 50 ms.
        {"rejected three times", engineNaks(3), LinkError::NoAck, 2, 3, 3 * one + millis(100),
         noAck},
        {"answered with another packet", engineAnswersOtherPackets(3), LinkError::NoAck, 2, 3,
         3 * one + millis(100), noAck},
        {"silent", engineSilent(3), LinkError::NoAck, 2, 3, 3 * silent + millis(100), noAck},
        {"write refused", portFails(SerialCall::Write, 1), LinkError::ScanWriteFailed, 0, 0,
         millis(20), writeFailed},
        // The purge after the handshake finds nothing queued, so the reply's read is the first.
        {"reply unreadable", portFails(SerialCall::Read, 1), LinkError::ReplyReadFailed, 0, 1,
         one, {kReadFailed}},
        // Only a failure of the reply's last read call ends the send with 24. An earlier one
        // leaves its byte queued: the reply is short of a byte, does not count, and the purge
        // before the next attempt takes the byte left over.
        {"reply's third read fails", portFailsAfter(SerialCall::Read, 2), LinkError::Ok, 1, 2,
         2 * one + millis(50), {kReadFailed}},
        {"reply's last read fails", portFailsAfter(SerialCall::Read, 5),
         LinkError::ReplyReadFailed, 0, 1, one, {kReadFailed}},
    };
    // clang-format on
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig rig;
        Micros start = 0;
        Outcome outcome;
        runWithOpenPod(rig, &start, [&](platform::System&, EngineLink& link) {
            c.fault(rig);
            outcome = measure(rig, link, [&] { return link.SendScan(packets::START_DECODE); });
        });
        checkSend(c, outcome, rig);
    }
}

TEST(LinkSendTest, SendPacket3CountsFailedWritesShortWritesAndRejectionsAgainstThreeAttempts) {
    // A one-byte parameter packet: 9 bytes on the line.
    const Micros one = attempt(9);
    // A reply that never comes costs the standing read of its length byte: 3 ms + 50 ms.
    const Micros silent = one + millis(53);
    // Without a write, an attempt is the two 10 ms waits.
    const Micros refused = millis(20);
    // Four of the nine bytes go out.
    const Micros shortened = millis(20) + wire9600(4);
    const Texts noAck{u"ERROR: SendPacket_3 error code 13\r\n"};
    const Texts writesFailed{kWriteFailed, kWriteFailed, kWriteFailed, noAck[0]};
    // clang-format off
    const SendCase cases[] = {
        {"accepted", noFault, LinkError::Ok, 0, 1, one, {}},
        {"rejected once", engineNaks(1), LinkError::Ok, 1, 2, 2 * one + millis(50), {}},
        {"rejected three times", engineNaks(3), LinkError::NoAck, 2, 3, 3 * one + millis(100),
         noAck},
        {"silent", engineSilent(3), LinkError::NoAck, 2, 3, 3 * silent + millis(100), noAck},
        {"writes refused", portFails(SerialCall::Write, 3), LinkError::NoAck, 2, 0,
         3 * refused + millis(100), writesFailed},
        {"writes cut short", writesCutTo(4, 3), LinkError::NoAck, 2, 3,
         3 * shortened + millis(100), noAck},
        {"reply unreadable", portFails(SerialCall::Read, 1), LinkError::ReplyReadFailed, 0, 1,
         one, {kReadFailed}},
        {"reply's third read fails", portFailsAfter(SerialCall::Read, 2), LinkError::Ok, 1, 2,
         2 * one + millis(50), {kReadFailed}},
        {"reply's last read fails", portFailsAfter(SerialCall::Read, 5),
         LinkError::ReplyReadFailed, 0, 1, one, {kReadFailed}},
    };
    // clang-format on
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig rig;
        Micros start = 0;
        Outcome outcome;
        runWithOpenPod(rig, &start, [&](platform::System&, EngineLink& link) {
            c.fault(rig);
            fillOneByteParam(link.oneByteParam(), 0x88, 0x14);
            outcome = measure(rig, link,
                              [&] { return link.SendPacket_3(link.oneByteParam().bytes, true); });
        });
        checkSend(c, outcome, rig);
        if (c.result == LinkError::Ok) {
            EXPECT_EQ(rig.engine.parameter(0x88), 0x14);
        }
    }
}

TEST(LinkSendTest, WithoutAckTheSendEndsAfterTheWriteAndThePurgeTakesTheReply) {
    for (const bool engineAnswers : {true, false}) {
        SCOPED_TRACE(engineAnswers ? "answered" : "silent");
        EngineRig rig;
        rig.engine.faults().silentCommands = engineAnswers ? 0 : 1;
        Micros start = 0;
        Outcome outcome;
        std::size_t queuedAfter = 1;
        runWithOpenPod(rig, &start, [&](platform::System&, EngineLink& link) {
            outcome = measure(rig, link, [&] { return link.SendPacket_3(packets::AIM_ON, false); });
            queuedAfter = rig.port.end().available();
        });
        EXPECT_EQ(outcome.result, LinkError::Ok);
        // No reply is waited for, whether or not one comes.
        EXPECT_EQ(outcome.took, attempt(6));
        EXPECT_EQ(queuedAfter, 0u);
        EXPECT_EQ(rig.line.trace().size(), engineAnswers ? 2u : 1u);
        EXPECT_TRUE(rig.debugTexts().empty());
        EXPECT_EQ(rig.engine.aiming(), engineAnswers);
    }
}

TEST(LinkSendTest, PacketsGoOnTheWireAsBuiltAfterTheHandshake) {
    EngineRig rig;
    Micros start = 0;
    Outcome param, scan;
    std::vector<std::string> trace;
    runWithOpenPod(rig, &start, [&](platform::System&, EngineLink& link) {
        fillTwoByteParam(link.twoByteParam(), 0xF0, 0x32, 0x02);
        param =
            measure(rig, link, [&] { return link.SendPacket_3(link.twoByteParam().bytes, true); });
        scan = measure(rig, link, [&] { return link.SendScan(packets::START_DECODE); });
        // Before the scan the engine started has its outcome.
        trace = traceFrom(rig.line.trace(), start);
    });
    EXPECT_EQ(param.result, LinkError::Ok);
    EXPECT_EQ(scan.result, LinkError::Ok);
    EXPECT_EQ(param.took, attempt(10));
    EXPECT_EQ(scan.took, attempt(6));
    // Each write 10 ms after RTS; the engine answers 1 ms after the last byte.
    const Micros second = attempt(10);
    EXPECT_EQ(trace,
              (std::vector<std::string>{
                  at(millis(10)) + " H> 08 C6 04 00 FF F0 32 02 FD 0B",
                  at(millis(10) + wire9600(10) + millis(1)) + " E> 04 D0 00 00 FF 2C",
                  at(second + millis(10)) + " H> 04 E4 04 00 FF 14",
                  at(second + millis(10) + wire9600(6) + millis(1)) + " E> 04 D0 00 00 FF 2C",
              }));
    EXPECT_EQ(rig.engine.parameter(0xF032), 0x02);
    EXPECT_EQ(rig.engine.decodeRequests(), 1u);
}

// What ReadScanner left.
struct ReadOutcome {
    LinkError result = LinkError::Ok;
    LinkError kept = LinkError::Ok;
    std::uint32_t count = 0;
    ReceiveBuffer buffer{};
    Micros took = 0;
    bool timeoutsRestored = false;
};

// `countBefore` shows whether the read set the count.
ReadOutcome readScanner(EngineRig& rig, EngineLink& link, std::uint32_t timeoutMs,
                        std::uint32_t countBefore = 0) {
    ReadOutcome out;
    out.count = countBefore;
    const Micros begin = rig.now();
    out.result = link.ReadScanner(out.buffer, out.count, timeoutMs);
    out.took = rig.now() - begin;
    out.kept = link.lastLinkError();
    out.timeoutsRestored = standingTimeouts(rig.port.timeouts());
    return out;
}

TEST(ReadScannerTest, WithNothingArrivingTriesTwiceAndReports23) {
    EngineRig rig;
    Micros start = 0;
    ReadOutcome out;
    runWithOpenPod(rig, &start, [&](platform::System&, EngineLink& link) {
        out = readScanner(rig, link, 100, 77);
    });
    EXPECT_EQ(out.result, LinkError::NothingReceived);
    EXPECT_EQ(out.kept, LinkError::NothingReceived);
    EXPECT_EQ(out.count, 77u);
    // Each try waits 2 ms for the one byte plus the caller's 100 ms, then 1 ms.
    EXPECT_EQ(out.took, 2 * (millis(102) + millis(1)));
    EXPECT_TRUE(out.timeoutsRestored);
    EXPECT_EQ(rig.debugTexts(),
              (Texts{kLengthNotRead, kLengthNotRead, u"ERROR: ReadScanner error code 23\r\n"}));
}

TEST(ReadScannerTest, ReadsOneDecodePacketAndLeavesItsChecksumToTheCaller) {
    const std::string_view data = "TVK-42";
    struct Case {
        const char* name;
        Fault fault;
        LinkError result;
        std::uint32_t cutBy;  // bytes the engine leaves off the packet
        bool checksumGood;
        Texts logged;
    };
    // clang-format off
    const Case cases[] = {
        {"whole", noFault, LinkError::Ok, 0, true, {}},
        {"bad checksum", engineCorruptsNext, LinkError::Ok, 0, false, {}},
        // The two tries for the length byte count together; the second one's result stands.
        {"first try fails", portFails(SerialCall::Read, 1), LinkError::Ok, 0, true, {kReadFailed}},
        {"cut short", engineCutsNextByTwo, LinkError::PacketLengthMismatch, 2, false, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig rig;
        ASSERT_TRUE(rig.engine.presentBarcode("Code 128", data));
        Micros start = 0;
        LinkError scan = LinkError::NoAck;
        ReadOutcome out;
        runWithOpenPod(rig, &start, [&](platform::System&, EngineLink& link) {
            scan = link.SendScan(packets::START_DECODE);
            c.fault(rig);
            out = readScanner(rig, link, 1000);
        });
        ASSERT_EQ(scan, LinkError::Ok);
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.kept, c.result);
        EXPECT_TRUE(out.timeoutsRestored);
        const std::uint8_t length = out.buffer[kLengthOffset];
        EXPECT_EQ(length, kDecodeDataOffset + data.size());
        EXPECT_EQ(out.buffer[kOpcodeOffset], DECODE_DATA);
        // Bytes stored: the length byte and what followed it.
        EXPECT_EQ(out.count, length + 2u - c.cutBy);
        EXPECT_EQ(PacketChecksum(out.buffer.data(), true) == 0, c.checksumGood);
        Texts logged = c.logged;
        if (c.result == LinkError::PacketLengthMismatch) {
            // n bytes after the length byte instead of L + 1.
            logged = {u"ReadScanner ERROR: numBytes != PacketLength+1.  numBytes = " +
                          decimal(length + 1u - c.cutBy) + u", PacketLength = " + decimal(length) +
                          u"\r\n",
                      u"ERROR: ReadScanner error code 21\r\n"};
        }
        EXPECT_EQ(rig.debugTexts(), logged);
    }
}

TEST(LinkTest, WithoutAnOpenPortASendEndsWith20AndAReadWith22) {
    EngineRig rig;
    Outcome packet, scan;
    ReadOutcome read;
    std::uint32_t purged = 9;
    rig.runner.run([&](platform::System& system) {
        testing::EngineObjects engine(system, rig.ui);
        EngineLink& link = engine.link;
        packet = measure(rig, link, [&] { return link.SendPacket_3(packets::AIM_ON, true); });
        scan = measure(rig, link, [&] { return link.SendScan(packets::START_DECODE); });
        read = readScanner(rig, link, 1000, 77);
        purged = link.PurgeInput();
        return 0u;
    });
    for (const Outcome& o : {packet, scan}) {
        EXPECT_EQ(o.result, LinkError::RtsFailed);
        EXPECT_EQ(o.took, 0u);
    }
    EXPECT_EQ(read.result, LinkError::LengthReadFailed);
    EXPECT_EQ(read.kept, LinkError::LengthReadFailed);
    EXPECT_EQ(read.took, millis(2));
    EXPECT_EQ(read.count, 77u);
    EXPECT_EQ(purged, 0u);
    EXPECT_EQ(rig.debugTexts(), (Texts{u"ERROR: RequestToSend error code 20\r\n",
                                       u"ERROR: RequestToSend error code 20\r\n", kReadFailed,
                                       kReadFailed, u"ERROR: ReadScanner error code 22\r\n"}));
}

TEST(LinkTest, ASendWakesASleepingEngineFirst) {
    EngineRig rig;
    Micros start = 0;
    Outcome outcome;
    bool asleepBefore = false;
    runWithOpenPod(rig, &start, [&](platform::System& system, EngineLink& link) {
        // The engine falls asleep after 5 s without traffic.
        system.kernel().sleep(5100);
        asleepBefore = rig.engine.asleep();
        rig.lines.clearLog();
        outcome = measure(rig, link, [&] { return link.SendPacket_3(packets::AIM_ON, true); });
    });
    EXPECT_TRUE(asleepBefore);
    EXPECT_EQ(outcome.result, LinkError::Ok);
    // The pulse wakes it: 1 + 8 + 8 ms, then the send as usual.
    EXPECT_EQ(outcome.took, millis(17) + attempt(6));
    const std::vector<std::string> log = rig.lines.logLines();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].substr(0, 10), "QXGetGPIO(");
    EXPECT_EQ(log[1], "QXSetGPIO(0x00000000, 0x00000400) = 1");
    EXPECT_EQ(log[2], "QXSetGPIO(0x00000400, 0x00000400) = 1");
    EXPECT_EQ(log[3].substr(0, 10), "QXGetGPIO(");
    EXPECT_TRUE(rig.ui.events.empty());
}

TEST(LinkTest, AnEngineThatWillNotWakeClosesTheProgramAndNothingMoreIsSent) {
    EngineRig rig;
    rig.engine.faults().neverWake = true;
    Micros start = 0;
    Outcome first, packet, scan;
    bool givenUp = false;
    runWithOpenPod(rig, &start, [&](platform::System& system, EngineLink& link) {
        system.kernel().sleep(5100);
        first = measure(rig, link, [&] { return link.SendPacket_3(packets::AIM_ON, true); });
        givenUp = link.engineGivenUp();
        rig.lines.clearLog();
        packet = measure(rig, link, [&] { return link.SendPacket_3(packets::AIM_OFF, true); });
        scan = measure(rig, link, [&] { return link.SendScan(packets::START_DECODE); });
    });
    // One message: the later sends do not try to wake the engine again.
    EXPECT_EQ(rig.ui.events,
              (Texts{u"message: The Barcode module is not responding.  Please reboot and try "
                     u"again.  If this continues, call your service center.",
                     u"stop running", u"close wedge window"}));
    EXPECT_TRUE(givenUp);
    // The wake gives up after 1 + 8 + 2000 ms and waits 8 ms; the send then ends as a failed
    // handshake, without raising RTS for a second of checks the sleeping engine never answers.
    EXPECT_EQ(first.result, LinkError::RtsFailed);
    EXPECT_EQ(first.kept, LinkError::RtsFailed);
    EXPECT_EQ(first.took, millis(2017));
    for (const Outcome& o : {packet, scan}) {
        EXPECT_EQ(o.result, LinkError::RtsFailed);
        EXPECT_EQ(o.took, 0u);
    }
    EXPECT_TRUE(rig.lines.logLines().empty());
    EXPECT_EQ(rig.line.trace().size(), 0u);
    EXPECT_FALSE(rig.port.end().rts());
    EXPECT_TRUE(rig.debugTexts().empty());
}

TEST(LinkTest, PurgeInputDiscardsWhatIsQueuedOneByteAtATime) {
    for (const bool readFails : {false, true}) {
        SCOPED_TRACE(readFails ? "read fails" : "reads");
        EngineRig rig;
        Micros start = 0;
        std::uint32_t found = 0;
        std::size_t left = 0;
        runWithOpenPod(rig, &start, [&](platform::System& system, EngineLink& link) {
            const std::array<std::uint8_t, 5> stray{0x01, 0x02, 0x03, 0x04, 0x05};
            rig.line.device().send(stray);
            system.kernel().sleep(10);
            if (readFails) {
                rig.port.faults().failNext(SerialCall::Read, 1);
            }
            found = link.PurgeInput();
            left = rig.port.end().available();
        });
        EXPECT_EQ(found, 5u);
        // A failing read ends the purge early.
        EXPECT_EQ(left, readFails ? 5u : 0u);
        EXPECT_EQ(rig.debugTexts(), readFails ? Texts{kReadFailed} : Texts{});
    }
}

}  // namespace
}  // namespace codewick::engine
