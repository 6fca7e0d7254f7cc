// The handheld's "COM3:" as a program uses it, through the file and serial calls, with the test
// playing the device: the read time-out rules, writes that take their wire time, the settings
// and escapes seen on the lines, the receive queue, one open at a time, and every fault.
#include "sim/hw/serial/serial_port.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/sim/hw/serial/serial_test_handheld.h"

namespace sim::hw {
namespace {

using kernel::Micros;
using kernel::millis;
using testing::SerialTestHandheld;
using Bytes = std::vector<std::uint8_t>;

// As the read interval this value does not stand for a length of time. With the other two at zero,
// a read returns at once with what is queued; with the per-byte value at the maximum too, it waits
// up to the constant for a first byte.
constexpr std::uint32_t kMaxDword = 0xFFFFFFFFu;

// The fields are filled by position: interval, per byte and constant for reads, then per byte and
// constant for writes. The two zeros leave writes without a time limit.
platform::CommTimeouts readTimeouts(std::uint32_t interval, std::uint32_t perByte,
                                    std::uint32_t constant) {
    return {interval, perByte, constant, 0, 0};
}

// The counterpart for writes; the three leading zeros leave reads without any time-out, so a read
// under these settings waits for its full count.
platform::CommTimeouts writeTimeouts(std::uint32_t perByte, std::uint32_t constant) {
    return {0, 0, 0, perByte, constant};
}

// Two limits can end a read early. The total is constant + per byte x bytes asked for: 20 + 2 x 10
// gives 40 ms, although the three bytes were in by 33.125 ms. The interval runs from the last byte
// to land: three bytes in by 3125 us and a 10 ms interval end the read at 13125 us, long before
// the second send at 50 ms.
TEST(SerialPortTest, ReadsEndByTheTimeOutRules) {
    struct Send {
        Micros at;
        std::uint32_t count;
    };
    struct Case {
        const char* name;
        platform::CommTimeouts timeouts;
        std::uint32_t request;
        // Slept after the port is opened, not before: opening discards what is queued, so a late
        // open would lose the bytes that the read is meant to find.
        std::uint32_t readAtMs;
        std::vector<Send> sends;  // 9600 baud: byte k of a send lands ceil(k x 1041.67) us later
        std::uint32_t got;
        // Absolute simulated time. The open and the set-up calls take none, so a read without a
        // delay starts at zero.
        Micros returnsAt;
    };
    // clang-format off
    const Case cases[] = {
        {"the gap after a byte exceeds the interval", readTimeouts(10, 0, 0), 10, 0,
         {{0, 3}, {millis(50), 3}}, 3, 3125 + millis(10)},
        {"gaps within the interval", readTimeouts(10, 0, 0), 6, 0,
         {{0, 3}, {millis(5), 3}}, 6, millis(5) + 3125},
        {"the interval counts only once a byte is in", readTimeouts(10, 0, 100), 5, 0,
         {{millis(60), 2}}, 2, millis(60) + 2084 + millis(10)},
        {"queued bytes older than the interval end it at once", readTimeouts(10, 0, 0), 5, 20,
         {{0, 3}}, 3, millis(20)},
        {"the total runs out with part of the bytes", readTimeouts(0, 2, 20), 10, 0,
         {{millis(30), 3}}, 3, millis(40)},
        {"every byte arrives", readTimeouts(10, 2, 50), 4, 0,
         {{0, 4}}, 4, 4167},
        {"nothing arrives: constant + per byte x count", readTimeouts(10, 3, 50), 5, 0,
         {}, 0, millis(65)},
        {"no time-outs: waits for every byte", readTimeouts(0, 0, 0), 4, 0,
         {{0, 2}, {millis(500), 2}}, 4, millis(500) + 2084},
        {"immediate: what is queued", readTimeouts(kMaxDword, 0, 0), 5, 10,
         {{0, 2}}, 2, millis(10)},
        {"immediate: nothing queued", readTimeouts(kMaxDword, 0, 0), 5, 0,
         {{0, 2}}, 0, 0},
        {"first byte ends it", readTimeouts(kMaxDword, kMaxDword, 30), 5, 0,
         {{millis(10), 3}}, 1, millis(10) + 1042},
        {"first byte never comes", readTimeouts(kMaxDword, kMaxDword, 30), 5, 0,
         {}, 0, millis(30)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new handheld for each case starts the clock at zero again and leaves no bytes or
        // settings behind.
        SerialTestHandheld handheld;
        Bytes expected;
        // Collects the bytes of all sends, then cuts them to the count the read should get. Each
        // send counts from 0 again, so two sends of three bytes give 0 1 2 0 1 2.
        for (const auto& send : c.sends) {
            handheld.sendAt(send.at, send.count);
            const Bytes bytes = SerialTestHandheld::counting(send.count);
            expected.insert(expected.end(), bytes.begin(), bytes.end());
        }
        expected.resize(c.got);
        bool ok = false;
        // Starts at a value no case expects, so a read that gets nothing has to store its zero.
        std::uint32_t got = 99;
        Micros returnedAt = 0;
        Bytes buffer(c.request);
        // A failed ASSERT inside the lambda leaves only the lambda. The results are therefore kept
        // outside and checked after the run, where their starting values show that the read was
        // not reached.
        handheld.run([&](platform::System& system) {
            platform::Handle port = SerialTestHandheld::openPort(system);
            ASSERT_TRUE(system.serial().setCommTimeouts(port, c.timeouts));
            if (c.readAtMs > 0) {
                system.kernel().sleep(c.readAtMs);
            }
            // Running out of time is not a failure: the call still returns true, and only the
            // count tells how much came.
            ok = system.files().readFile(port, buffer.data(), c.request, &got);
            // Taken before the handle is closed, so the time belongs to the read alone.
            returnedAt = handheld.now();
            system.kernel().closeHandle(port);
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(got, c.got);
        EXPECT_EQ(returnedAt, c.returnsAt);
        // Cutting the buffer to the count lets one comparison check both the length and the
        // contents.
        buffer.resize(got);
        EXPECT_EQ(buffer, expected);
    }
}

// The port is used with its default time-outs, which set no limit, and the device sends nothing,
// so nothing can ever wake the reader.
TEST(SerialPortTest, ReadWithoutTimeOutsAndNothingComingIsReportedAsBlocked) {
    SerialTestHandheld handheld;
    // Uses start() and steps the simulation from outside, because this program never comes to its
    // end.
    handheld.start([&](platform::System& system) {
        platform::Handle port = SerialTestHandheld::openPort(system);
        std::uint8_t buffer[4];
        std::uint32_t got = 0;
        system.files().readFile(port, buffer, 4, &got);
    });
    // The condition is never true, so the run can end only by the 5 s limit or by the scheduler
    // finding nothing left to run. The status must name the second, and the report must say which
    // call is stuck.
    const kernel::RunResult result =
        handheld.sim.runUntil([] { return false; }, kernel::seconds(5));
    EXPECT_EQ(result.status, kernel::RunStatus::Deadlock);
    EXPECT_NE(result.report.find("readFile(serial port, 4 bytes, no time-out)"), std::string::npos)
        << result.report;
}

TEST(SerialPortTest, WriteReturnsWhenItsBytesHaveLeft) {
    struct Case {
        std::uint32_t rate;
        Micros returnsAt;
    };
    const Case cases[] = {{9600, 6250}, {115200, 521}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        SerialTestHandheld handheld;
        // The device has to be at the same rate as the port, or the bytes would arrive garbled and
        // the comparison with the packet would fail.
        handheld.device().setRate(c.rate);
        const Bytes packet = {0x04, 0xE4, 0x04, 0x00, 0xFF, 0x14};
        std::uint32_t written = 0;
        Micros returnedAt = 0;
        handheld.run([&](platform::System& system) {
            platform::Handle port = SerialTestHandheld::openPort(system);
            platform::Dcb dcb;
            // Reads the settings first and changes only the rate, so the rest stay as the port had
            // them.
            ASSERT_TRUE(system.serial().getCommState(port, &dcb));
            dcb.baudRate = c.rate;
            ASSERT_TRUE(system.serial().setCommState(port, dcb));
            EXPECT_TRUE(system.files().writeFile(port, packet.data(), 6, &written));
            // The write blocks for the whole wire time: six bytes of ten bits take 6250 us at 9600
            // baud and 521 us at 115200. The device gets its last byte at that same moment.
            returnedAt = handheld.now();
            system.kernel().closeHandle(port);
        });
        EXPECT_EQ(written, 6u);
        EXPECT_EQ(returnedAt, c.returnsAt);
        EXPECT_EQ(handheld.device().lastArrival(), c.returnsAt);
        EXPECT_EQ(handheld.deviceReceived(), packet);
    }
}

// The limit is constant + per byte x 10 for this write. In 3 ms two bytes of 1041.67 us fit, the
// third would need 3125 us; in 10 ms nine fit. With 1 and 50 the limit is 60 ms, ample for all
// ten, and two zeros mean no limit. A write cut short returns when the limit runs out, not when
// its last byte lands.
TEST(SerialPortTest, WriteTimeOutSendsOnlyTheBytesThatFit) {
    struct Case {
        platform::CommTimeouts timeouts;
        std::uint32_t written;
        Micros returnsAt;
    };
    // Ten bytes at 9600 baud take 10417 us.
    const Case cases[] = {
        {writeTimeouts(0, 3), 2, millis(3)},
        {writeTimeouts(1, 0), 9, millis(10)},
        {writeTimeouts(1, 50), 10, 10417},
        {writeTimeouts(0, 0), 10, 10417},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        SerialTestHandheld handheld;
        std::uint32_t written = 99;
        Micros returnedAt = 0;
        handheld.run([&](platform::System& system) {
            platform::Handle port = SerialTestHandheld::openPort(system);
            ASSERT_TRUE(system.serial().setCommTimeouts(port, c.timeouts));
            const Bytes bytes = SerialTestHandheld::counting(10);
            // A write cut short still returns true; the caller has to look at the count.
            EXPECT_TRUE(system.files().writeFile(port, bytes.data(), 10, &written));
            returnedAt = handheld.now();
            system.kernel().closeHandle(port);
        });
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(returnedAt, c.returnsAt);
        EXPECT_EQ(handheld.deviceReceived(), SerialTestHandheld::counting(c.written));
        // The bytes that do not fit are never put on the wire: the trace holds one packet of just
        // the written length.
        ASSERT_EQ(handheld.line().trace().size(), 1u);
        EXPECT_EQ(handheld.line().trace().packet(0).bytes.size(), c.written);
    }
}

// The handheld's CTS is the device's RTS. If it rises at 5 ms, the two bytes follow in 2084 us,
// well within the 20 ms limit. If it stays low, the wait uses up the limit, and the write returns
// true with nothing written.
TEST(SerialPortTest, CtsFlowControlHoldsAWriteUntilCtsOrItsTimeOut) {
    struct Case {
        const char* name;
        Micros ctsAt;  // kNever: the device never raises RTS
        std::uint32_t written;
        Micros returnsAt;
    };
    const Case cases[] = {
        {"CTS comes", millis(5), 2, millis(5) + 2084},
        {"CTS never comes", kernel::kNever, 0, millis(20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SerialTestHandheld handheld;
        // kNever is a mark for "no event" and is not handed to the clock.
        if (c.ctsAt != kernel::kNever) {
            handheld.at(c.ctsAt, [&] { handheld.device().setRts(true); });
        }
        std::uint32_t written = 99;
        Micros returnedAt = 0;
        handheld.run([&](platform::System& system) {
            platform::Handle port = SerialTestHandheld::openPort(system);
            // Not read from the port first: the defaults of a new Dcb are settings the port
            // accepts, at 9600 baud as the expected times show.
            platform::Dcb dcb;
            dcb.outxCtsFlow = true;
            ASSERT_TRUE(system.serial().setCommState(port, dcb));
            ASSERT_TRUE(system.serial().setCommTimeouts(port, writeTimeouts(0, 20)));
            const std::uint8_t bytes[2] = {0x31, 0x32};
            EXPECT_TRUE(system.files().writeFile(port, bytes, 2, &written));
            returnedAt = handheld.now();
            system.kernel().closeHandle(port);
        });
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(returnedAt, c.returnsAt);
        EXPECT_EQ(handheld.deviceReceived().size(), c.written);
    }
}

TEST(SerialPortTest, SettingsEscapesAndModemStatusMoveAndShowTheLines) {
    SerialTestHandheld handheld;
    // The test looks from the device's side, where the handheld's RTS shows as CTS and its DTR as
    // DSR.
    SerialLineEnd& device = handheld.device();
    handheld.run([&](platform::System& system) {
        platform::Serial& serial = system.serial();
        platform::Handle port = SerialTestHandheld::openPort(system);
        // Opened with the port's settings: RTS and DTR control "enable".
        EXPECT_TRUE(device.cts());
        EXPECT_TRUE(device.dsr());

        platform::Dcb dcb;
        ASSERT_TRUE(serial.getCommState(port, &dcb));
        dcb.baudRate = 115200;
        dcb.rtsControl = platform::kRtsControlDisable;
        dcb.dtrControl = platform::kDtrControlDisable;
        ASSERT_TRUE(serial.setCommState(port, dcb));
        EXPECT_FALSE(device.cts());
        EXPECT_FALSE(device.dsr());
        // The stored settings are not enough: the rate must also have reached the port's end of
        // the line.
        EXPECT_EQ(handheld.port().end().rate(), 115200u);
        platform::Dcb back;
        ASSERT_TRUE(serial.getCommState(port, &back));
        EXPECT_EQ(back.baudRate, 115200u);
        EXPECT_EQ(back.rtsControl, platform::kRtsControlDisable);

        struct Escape {
            std::uint32_t function;
            bool deviceCts;
            bool deviceDsr;
        };
        // The levels build on each other, starting with both lines low from the settings above.
        // Each escape moves one line and must leave the other as it was.
        const Escape escapes[] = {
            {platform::kSetRts, true, false},
            {platform::kSetDtr, true, true},
            {platform::kClrRts, false, true},
            {platform::kClrDtr, false, false},
        };
        for (const Escape& e : escapes) {
            EXPECT_TRUE(serial.escapeCommFunction(port, e.function)) << e.function;
            EXPECT_EQ(device.cts(), e.deviceCts) << e.function;
            EXPECT_EQ(device.dsr(), e.deviceDsr) << e.function;
        }
        // An unknown function is refused with an error code instead of being ignored.
        EXPECT_FALSE(serial.escapeCommFunction(port, 99));
        EXPECT_EQ(system.kernel().getLastError(), platform::kErrorInvalidParameter);

        struct Status {
            bool deviceRts;
            bool deviceDtr;
            std::uint32_t status;
        };
        const Status statuses[] = {
            {false, false, 0},
            {true, false, platform::kMsCtsOn},
            {false, true, platform::kMsDsrOn},
            {true, true, platform::kMsCtsOn | platform::kMsDsrOn},
        };
        // The reverse direction: the device's RTS and DTR show up as the CTS and DSR bits of the
        // handheld's status.
        for (const Status& s : statuses) {
            device.setRts(s.deviceRts);
            device.setDtr(s.deviceDtr);
            // Starts with many bits set, so a call that only adds its own bits would not pass.
            std::uint32_t status = 0xFFFF;
            EXPECT_TRUE(serial.getCommModemStatus(port, &status));
            EXPECT_EQ(status, s.status);
        }

        std::uint32_t mask = 0;
        // Only checks that the mask is kept and read back; no event is waited for.
        EXPECT_TRUE(serial.setCommMask(port, platform::kEvCts | platform::kEvRxChar));
        EXPECT_TRUE(serial.getCommMask(port, &mask));
        EXPECT_EQ(mask, platform::kEvCts | platform::kEvRxChar);

        // Under handshake control the driver owns RTS; escapes may not move it.
        dcb.rtsControl = platform::kRtsControlHandshake;
        // Reuses the earlier settings, so only the RTS control changes and DTR stays low.
        ASSERT_TRUE(serial.setCommState(port, dcb));
        EXPECT_TRUE(device.cts());
        EXPECT_FALSE(serial.escapeCommFunction(port, platform::kClrRts));
        EXPECT_EQ(system.kernel().getLastError(), platform::kErrorInvalidParameter);
        EXPECT_TRUE(device.cts());

        // Closing the port drops both lines.
        EXPECT_TRUE(serial.escapeCommFunction(port, platform::kSetDtr));
        // RTS is up through the handshake and DTR through the escape just made, so both lines are
        // high here and the checks below see both of them fall.
        system.kernel().closeHandle(port);
        EXPECT_FALSE(device.cts());
        EXPECT_FALSE(device.dsr());
    });
}

// Each case takes good settings for 115200 baud and spoils a single field. If a refused call had
// stored or applied any of the rest, the rate would have left 9600.
TEST(SerialPortTest, ImpossibleSettingsAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(platform::Dcb&)> spoil;
    };
    const Case cases[] = {
        {"no rate", [](platform::Dcb& d) { d.baudRate = 0; }},
        {"nine data bits", [](platform::Dcb& d) { d.byteSize = 9; }},
        {"unknown parity", [](platform::Dcb& d) { d.parityMode = 5; }},
        {"unknown stop bits", [](platform::Dcb& d) { d.stopBits = 3; }},
        {"unknown RTS control", [](platform::Dcb& d) { d.rtsControl = 4; }},
        {"unknown DTR control", [](platform::Dcb& d) { d.dtrControl = 3; }},
    };
    SerialTestHandheld handheld;
    handheld.run([&](platform::System& system) {
        platform::Handle port = SerialTestHandheld::openPort(system);
        for (const Case& c : cases) {
            // Made new for each case, so that an earlier case's bad field does not cause the
            // refusal.
            platform::Dcb dcb;
            dcb.baudRate = 115200;
            c.spoil(dcb);
            EXPECT_FALSE(system.serial().setCommState(port, dcb)) << c.name;
            EXPECT_EQ(system.kernel().getLastError(), platform::kErrorInvalidParameter) << c.name;
            // Checks the stored settings and the line's end separately, since a half-done change
            // could reach one without the other.
            EXPECT_EQ(handheld.port().dcb().baudRate, 9600u) << c.name;
            EXPECT_EQ(handheld.port().end().rate(), 9600u) << c.name;
        }
        system.kernel().closeHandle(port);
    });
}

TEST(SerialPortTest, ReceiveQueueKeepsItsSizeAndPurgeEmptiesIt) {
    SerialTestHandheld handheld;
    handheld.sendAt(0, 5);            // before the port is open: stale
    handheld.sendAt(millis(20), 20);  // lands by 40834 us
    handheld.run([&](platform::System& system) {
        platform::Serial& serial = system.serial();
        // The five early bytes have landed by 5209 us, so at 10 ms they are waiting when the port
        // is opened.
        system.kernel().sleep(10);
        platform::Handle port = SerialTestHandheld::openPort(system);
        platform::ComStat stat;
        std::uint32_t errors = 0xFF;
        ASSERT_TRUE(serial.clearCommError(port, &errors, &stat));
        EXPECT_EQ(stat.inQueue, 0u);  // opening discarded the stale bytes
        EXPECT_EQ(errors, 0u);

        // The new size applies to the open port. The two refused calls after it, one with no room
        // and one just above the limit, must leave it at 16.
        EXPECT_TRUE(serial.setupComm(port, 16, 16));
        EXPECT_FALSE(serial.setupComm(port, 0, 16));
        EXPECT_EQ(system.kernel().getLastError(), platform::kErrorInvalidParameter);
        EXPECT_FALSE(serial.setupComm(port, kMaxReceiveQueue + 1, 16));
        EXPECT_EQ(system.kernel().getLastError(), platform::kErrorInvalidParameter);

        // Brings the clock to 60 ms, after the last of the twenty bytes. Nobody reads meanwhile,
        // so 16 stay queued and four are lost, which sets the overrun error.
        system.kernel().sleep(50);
        ASSERT_TRUE(serial.clearCommError(port, &errors, &stat));
        EXPECT_EQ(stat.inQueue, 16u);
        EXPECT_EQ(stat.outQueue, 0u);
        EXPECT_EQ(errors, platform::kCeRxOver);
        // Either output may be left out: here the queue report, further down the errors.
        ASSERT_TRUE(serial.clearCommError(port, &errors, nullptr));
        EXPECT_EQ(errors, 0u);  // reported once

        EXPECT_TRUE(serial.purgeComm(port, platform::kPurgeRxClear | platform::kPurgeTxClear));
        ASSERT_TRUE(serial.clearCommError(port, nullptr, &stat));
        EXPECT_EQ(stat.inQueue, 0u);
        // A flag outside the known ones makes the whole call fail.
        EXPECT_FALSE(serial.purgeComm(port, 0x100));
        EXPECT_EQ(system.kernel().getLastError(), platform::kErrorInvalidParameter);
        system.kernel().closeHandle(port);
    });
}

// The refused second open must not disturb the first handle, which still closes normally and frees
// the port for the next open.
TEST(SerialPortTest, PortOpensOnceAtATime) {
    SerialTestHandheld handheld;
    handheld.run([&](platform::System& system) {
        platform::Handle first = SerialTestHandheld::openPort(system);
        ASSERT_TRUE(first.valid());
        EXPECT_TRUE(handheld.port().isOpen());
        EXPECT_EQ(SerialTestHandheld::openPort(system), platform::kInvalidHandle);
        EXPECT_EQ(system.kernel().getLastError(), platform::kErrorAccessDenied);
        EXPECT_TRUE(system.kernel().closeHandle(first));
        EXPECT_FALSE(handheld.port().isOpen());
        platform::Handle again = SerialTestHandheld::openPort(system);
        EXPECT_TRUE(again.valid());
        system.kernel().closeHandle(again);
    });
}

// Stands in for a host outside the simulation holding the line's host end.
class OutsideHost final : public SerialEndListener {
public:
    // Counts the call but leaves the byte in the queue, so the test can compare the number of
    // calls with available().
    void bytesArrived() override { ++arrivals; }
    void modemLinesChanged() override { ++lineChanges; }
    int arrivals = 0;
    int lineChanges = 0;
};

TEST(SerialPortTest, LentEndHearsTheLineAndKeepsThePortClosedUntilTakenBack) {
    SerialTestHandheld handheld;
    OutsideHost outside;
    // The same end serves the outside host and the port in turn, so this reference stays good
    // through the lending and the return.
    SerialLineEnd& end = handheld.port().end();
    ASSERT_TRUE(handheld.port().lendEnd(outside));
    // A second loan is refused while the first lasts, even to the same listener.
    EXPECT_FALSE(handheld.port().lendEnd(outside));
    // Moves the end away from the port's defaults in rate, frame and both lines, so that each has
    // something to be put back. The device stays at its own settings, so the bytes it sends do not
    // match, and only their number is checked.
    end.setRate(115200);
    end.setFrame({7, SerialParity::Even, SerialStopBits::One});
    end.setRts(true);
    end.setDtr(true);
    // The one line change the outside host should hear. Its own RTS and DTR above are seen by the
    // device and are not reported back to it.
    handheld.device().setRts(true);
    handheld.sendAt(kernel::millis(1), 3);
    // Besides trying the open, this run lets time pass, so the three bytes sent at 1 ms land while
    // the end is lent.
    handheld.run([&](platform::System& system) {
        EXPECT_EQ(SerialTestHandheld::openPort(system), platform::kInvalidHandle);
        EXPECT_EQ(system.kernel().getLastError(), platform::kErrorAccessDenied);
    });
    EXPECT_EQ(outside.lineChanges, 1);
    EXPECT_EQ(outside.arrivals, 3);  // one a byte
    EXPECT_EQ(end.available(), 3u);

    handheld.port().takeEndBack();
    // The outside host's lines, bytes and settings are gone; the port's are back.
    EXPECT_FALSE(handheld.device().cts());
    EXPECT_FALSE(handheld.device().dsr());
    EXPECT_EQ(end.available(), 0u);
    EXPECT_EQ(end.rate(), 9600u);
    EXPECT_EQ(end.frame(), kEightNoneOne);
    handheld.run([&](platform::System& system) {
        platform::Handle port = SerialTestHandheld::openPort(system);
        ASSERT_TRUE(port.valid());
        // The port hears the line again, not the outside host.
        handheld.device().setRts(false);
        system.kernel().closeHandle(port);
    });
    // Still one: the device's RTS fell after the end was taken back, so the outside host was no
    // longer told.
    EXPECT_EQ(outside.lineChanges, 1);
}

// The other side of the same rule: an open port refuses the loan, and closing the handle is enough
// to allow it.
TEST(SerialPortTest, OpenPortCannotBeLent) {
    SerialTestHandheld handheld;
    OutsideHost outside;
    handheld.run([&](platform::System& system) {
        platform::Handle port = SerialTestHandheld::openPort(system);
        ASSERT_TRUE(port.valid());
        EXPECT_FALSE(handheld.port().lendEnd(outside));
        system.kernel().closeHandle(port);
        EXPECT_TRUE(handheld.port().lendEnd(outside));
    });
}

// The three settings fields together make up the frame of the port's end, and one setCommState
// call must carry all of them over.
TEST(SerialPortTest, LineSettingsSetTheEndsFrame) {
    SerialTestHandheld handheld;
    handheld.run([&](platform::System& system) {
        platform::Handle port = SerialTestHandheld::openPort(system);
        ASSERT_TRUE(port.valid());
        platform::Dcb dcb;
        ASSERT_TRUE(system.serial().getCommState(port, &dcb));
        dcb.byteSize = 7;
        dcb.parityMode = platform::kOddParity;
        dcb.stopBits = platform::kTwoStopBits;
        ASSERT_TRUE(system.serial().setCommState(port, dcb));
        EXPECT_EQ(handheld.port().end().frame(),
                  (SerialFrame{7, SerialParity::Odd, SerialStopBits::Two}));
        system.kernel().closeHandle(port);
    });
}

TEST(SerialPortTest, OpenFaultRefusesTheOpenWithItsCode) {
    SerialTestHandheld handheld;
    // Set on the port before any handle exists, for one call only, so the second open goes
    // through.
    handheld.port().faults().failNext(SerialCall::Open, 1, platform::kErrorNotReady);
    handheld.run([&](platform::System& system) {
        EXPECT_EQ(SerialTestHandheld::openPort(system), platform::kInvalidHandle);
        EXPECT_EQ(system.kernel().getLastError(), platform::kErrorNotReady);
        EXPECT_FALSE(handheld.port().isOpen());
        platform::Handle port = SerialTestHandheld::openPort(system);
        EXPECT_TRUE(port.valid());
        system.kernel().closeHandle(port);
    });
}

// Runs one call several times under a fault and compares the pattern of results. Each wrapper
// returns true only if its call did its work, so a case can tell a failure from a later success,
// and the rate and the packet count show what the failed calls left behind.
TEST(SerialPortTest, FaultsFailTheirCallsAndChangeNothing) {
    using Call = std::function<bool(platform::System&, platform::Handle)>;
    const Call setRate = [](platform::System& system, platform::Handle port) {
        platform::Dcb dcb;
        dcb.baudRate = 115200;
        return system.serial().setCommState(port, dcb);
    };
    const Call modemStatus = [](platform::System& system, platform::Handle port) {
        std::uint32_t status = 0;
        return system.serial().getCommModemStatus(port, &status);
    };
    // The count is checked as well, because with immediate time-outs readFile also returns true
    // when nothing is queued. The retry succeeding therefore proves that the failed read left the
    // byte in place.
    const Call read = [](platform::System& system, platform::Handle port) {
        std::uint8_t byte = 0;
        std::uint32_t got = 0;
        return system.files().readFile(port, &byte, 1, &got) && got == 1;
    };
    const Call write = [](platform::System& system, platform::Handle port) {
        const std::uint8_t byte = 0x5A;
        std::uint32_t written = 0;
        return system.files().writeFile(port, &byte, 1, &written) && written == 1;
    };
    const Call queue = [](platform::System& system, platform::Handle port) {
        platform::ComStat stat;
        return system.serial().clearCommError(port, nullptr, &stat);
    };
    // Zero marks a fault without an end; such a case goes through failAlways() instead of
    // failNext().
    constexpr std::uint32_t kAlways = 0;
    struct Case {
        const char* name;
        SerialCall fault;
        std::uint32_t times;  // kAlways: until cleared
        std::uint32_t error;
        Call call;
        // One entry for each call to make, so its length also sets how often the call is repeated.
        std::vector<bool> results;
        std::uint32_t rate;         // the port's rate afterwards
        std::size_t packetsOnWire;  // sends from the handheld
    };
    // clang-format off
    const Case cases[] = {
        {"settings always refused", SerialCall::SetCommState, kAlways, platform::kErrorGenFailure,
         setRate, {false, false, false}, 9600, 0},
        {"settings refused once", SerialCall::SetCommState, 1, platform::kErrorGenFailure,
         setRate, {false, true}, 115200, 0},
        {"modem status lost twice", SerialCall::GetCommModemStatus, 2, platform::kErrorGenFailure,
         modemStatus, {false, false, true}, 9600, 0},
        {"modem status lost for good", SerialCall::GetCommModemStatus, kAlways,
         platform::kErrorNotReady, modemStatus, {false, false, false, false}, 9600, 0},
        {"read fails once, leaving the byte queued", SerialCall::Read, 1,
         platform::kErrorReadFault, read, {false, true}, 9600, 0},
        {"write fails once, sending nothing", SerialCall::Write, 1, platform::kErrorWriteFault,
         write, {false, true}, 9600, 1},
        {"queue report fails once", SerialCall::ClearCommError, 1, platform::kErrorGenFailure,
         queue, {false, true}, 9600, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SerialTestHandheld handheld;
        // The byte lands at 2042 us, before the 5 ms sleep below is over, so the read cases find
        // it queued.
        handheld.sendAt(millis(1), 1);
        std::vector<bool> results;
        std::uint32_t firstError = 0;
        handheld.run([&](platform::System& system) {
            platform::Handle port = SerialTestHandheld::openPort(system);
            // Reads return at once, so a read that finds nothing shows as a wrong result instead
            // of blocking the run.
            ASSERT_TRUE(system.serial().setCommTimeouts(port, readTimeouts(kMaxDword, 0, 0)));
            system.kernel().sleep(5);  // the device's byte is queued
            SerialPortFaults& faults = handheld.port().faults();
            // The fault is set only now, after the port is open and its time-outs are in place, so
            // the set-up does not use up any of the counted failures.
            if (c.times == kAlways) {
                faults.failAlways(c.fault, c.error);
            } else {
                faults.failNext(c.fault, c.times, c.error);
            }
            for (std::size_t i = 0; i < c.results.size(); ++i) {
                // Cleared before each call, so the code read afterwards comes from that call and
                // not from an earlier one.
                system.kernel().setLastError(0);
                results.push_back(c.call(system, port));
                // The first call fails in each case of the table, so this is where the fault's
                // code must appear.
                if (i == 0) {
                    firstError = system.kernel().getLastError();
                }
            }
            system.kernel().closeHandle(port);
        });
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(firstError, c.error);
        // The stored settings can still be read after the handle is closed: 115200 only where a
        // settings call went through in the end.
        EXPECT_EQ(handheld.port().dcb().baudRate, c.rate);
        // Counts only what the handheld sent. The failed write adds no packet and its retry adds
        // one.
        EXPECT_EQ(handheld.hostSends(), c.packetsOnWire);
    }
}

// The two numbers are calls to let pass and calls to fail after them. Six calls cover both edges:
// the fault must neither start early nor go on past its second failure.
TEST(SerialPortTest, AFaultAfterPassingCallsFailsOnlyTheCallsItNames) {
    SerialTestHandheld handheld;
    std::vector<bool> results;
    handheld.run([&](platform::System& system) {
        platform::Handle port = SerialTestHandheld::openPort(system);
        // The third and fourth status reads fail; the ones around them pass.
        handheld.port().faults().failAfter(SerialCall::GetCommModemStatus, 2, 2);
        for (int i = 0; i < 6; ++i) {
            std::uint32_t status = 0;
            results.push_back(system.serial().getCommModemStatus(port, &status));
        }
        system.kernel().closeHandle(port);
    });
    EXPECT_EQ(results, (std::vector<bool>{true, true, false, false, true, true}));
}

TEST(SerialPortTest, ShortWritePutsOnlyPartOfTheBytesOnTheWire) {
    SerialTestHandheld handheld;
    // Applies to the next write only. That write succeeds but reports 3 of 6 bytes, so a caller
    // that ignores the count loses the rest.
    handheld.port().faults().shortenWrites(3);
    std::uint32_t first = 0, second = 0;
    Micros firstReturned = 0;
    handheld.run([&](platform::System& system) {
        platform::Handle port = SerialTestHandheld::openPort(system);
        const Bytes bytes = SerialTestHandheld::counting(6);
        EXPECT_TRUE(system.files().writeFile(port, bytes.data(), 6, &first));
        firstReturned = handheld.now();
        EXPECT_TRUE(system.files().writeFile(port, bytes.data(), 6, &second));
        system.kernel().closeHandle(port);
    });
    EXPECT_EQ(first, 3u);
    // The short write waits only for what it sent, so the second one starts at 3125 us and goes
    // out whole, as the trace shows.
    EXPECT_EQ(firstReturned, 3125u);  // the wire time of three bytes
    EXPECT_EQ(second, 6u);
    EXPECT_EQ(handheld.line().traceText(),
              "0.000 H> 00 01 02\n"
              "3.125 H> 00 01 02 03 04 05\n");
}

}  // namespace
}  // namespace sim::hw
