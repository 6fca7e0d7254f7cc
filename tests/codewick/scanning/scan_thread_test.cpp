// Scanning end to end on the simulated handheld: a press of the scan button starts Pressling,
// which wakes Codewick's scan thread; the thread follows the button through the button state
// register and runs its scans as the trigger mode says; the data reaches the notes application
// as keys; beeps, pictures and the begin and end events follow. Times are virtual.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codewick/engine/opcodes.h"
#include "codewick/scanning/scan_events.h"
#include "platform/windows.h"
#include "sim/hw/engine/engine_faults.h"
#include "sim/hw/keys/key_bindings.h"
#include "tests/codewick/codewick_rig.h"
#include "tests/support/started_process.h"

namespace codewick::scanning {
namespace {

using codewick::testing::CodewickRig;
using codewick::testing::FeedbackRecord;
using sim::kernel::Micros;
using sim::kernel::millis;
using sim::kernel::seconds;

constexpr std::uint8_t kCode128 = 0x03;

// A program of another application that waits for the scan events and notes, for each, when it
// came, the end event's data value and what the notes application held at that moment.
struct ScanEventSeen {
    bool end;
    Micros time;
    std::uint32_t data;
    std::string typed;
};

class ScanEventWatcher {
public:
    explicit ScanEventWatcher(CodewickRig& rig) : rig_(rig) {
        current() = this;
        rig.sim.programs().add({"scan-event-watcher", &watch, false});
        rig.files().writeFile(u"\\Windows\\Watcher.exe",
                              sim::machines::makeProgramImage("scan-event-watcher"));
        talvik::testing::started(rig.handheld().startProcess(u"\\Windows\\Watcher.exe", u""));
    }
    ~ScanEventWatcher() { current() = nullptr; }

    std::vector<ScanEventSeen> seen;

private:
    static ScanEventWatcher*& current() {
        static ScanEventWatcher* watcher = nullptr;
        return watcher;
    }
    static std::uint32_t watch(platform::System& system) {
        platform::Kernel& kernel = system.kernel();
        const platform::Handle events[2] = {kernel.createEvent(false, false, kBeginScanEventName),
                                            kernel.createEvent(false, false, kEndScanEventName)};
        for (;;) {
            const std::uint32_t woken =
                kernel.waitForMultipleObjects(2, events, false, platform::kInfinite);
            ScanEventWatcher& self = *current();
            const bool end = woken == platform::kWaitObject0 + 1;
            self.seen.push_back({end, self.rig_.now(), end ? kernel.getEventData(events[1]) : 0,
                                 self.rig_.typed()});
        }
    }

    CodewickRig& rig_;
};

struct HostPacket {
    Micros time;
    std::uint8_t opcode;
};

// When the host sent each packet of this opcode, from `from` on.
std::vector<Micros> hostSendTimes(CodewickRig& rig, std::uint8_t opcode, Micros from) {
    std::vector<Micros> times;
    for (std::size_t i = 0; i < rig.wire().size(); ++i) {
        const auto packet = rig.wire().packet(i);
        if (packet.time >= from && packet.direction == sim::hw::SerialDirection::HostToDevice &&
            packet.bytes.size() > 1 && packet.bytes[1] == opcode) {
            times.push_back(packet.time);
        }
    }
    return times;
}

void presentOn(CodewickRig& rig, const std::string& data) {
    ASSERT_TRUE(rig.engine().presentBarcode(
        kCode128, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size())));
}

class ScanThreadTest : public ::testing::Test {
protected:
    std::vector<HostPacket> hostPackets(Micros from) {
        std::vector<HostPacket> packets;
        for (std::size_t i = 0; i < rig.wire().size(); ++i) {
            const auto packet = rig.wire().packet(i);
            if (packet.time >= from && packet.direction == sim::hw::SerialDirection::HostToDevice &&
                packet.bytes.size() > 1) {
                packets.push_back({packet.time, packet.bytes[1]});
            }
        }
        return packets;
    }
    std::vector<std::uint8_t> opcodes(Micros from) {
        std::vector<std::uint8_t> out;
        for (const HostPacket& p : hostPackets(from)) {
            out.push_back(p.opcode);
        }
        return out;
    }
    Micros firstSent(std::uint8_t opcode, Micros from) {
        for (const HostPacket& p : hostPackets(from)) {
            if (p.opcode == opcode) {
                return p.time;
            }
        }
        return -1;
    }
    Micros lastSent(std::uint8_t opcode, Micros from) {
        Micros last = -1;
        for (const HostPacket& p : hostPackets(from)) {
            if (p.opcode == opcode) {
                last = p.time;
            }
        }
        return last;
    }
    void present(const std::string& data) { presentOn(rig, data); }
    // Holds key 0 (the factory scan button) and runs until every thread waits again.
    Micros pressAndSettle(Micros hold) {
        const Micros at = rig.now();
        rig.keys().hold(0, hold);
        rig.sim.runUntilIdle(seconds(60));
        return at;
    }

    CodewickRig rig;
};

TEST_F(ScanThreadTest, ScanModeHeldThreeSecondsScansOnceAndPollsOnlyWhileHeld) {
    rig.startAndSettle();
    ASSERT_NE(rig.app, nullptr) << "Codewick did not start";
    present("ABC123");
    rig.keys().hold(0, seconds(3));
    // The scan at the press, its picture included, is over well before the release.
    rig.sim.runFor(millis(2500));
    EXPECT_EQ(rig.engine().decodeRequests(), 1u);
    EXPECT_EQ(rig.typed(), "ABC123\r");
    const std::uint32_t held = rig.app->scanThread().wakeUps();
    rig.sim.runFor(millis(400));
    EXPECT_EQ(rig.app->scanThread().wakeUps() - held, 400u / 25);
    // Four more polls before the release, the one that sees it, then none.
    rig.sim.runFor(seconds(60));
    const std::uint32_t afterRelease = rig.app->scanThread().wakeUps() - held;
    EXPECT_GE(afterRelease, 400u / 25 + 4);
    EXPECT_LE(afterRelease, 400u / 25 + 5);
    rig.sim.runFor(seconds(60));
    EXPECT_EQ(rig.app->scanThread().wakeUps() - held, afterRelease);
    EXPECT_EQ(rig.engine().decodeRequests(), 1u);

    pressAndSettle(millis(100));
    EXPECT_EQ(rig.engine().decodeRequests(), 2u);
    EXPECT_EQ(rig.typed(), "ABC123\rABC123\r");
}

TEST_F(ScanThreadTest, AimModeAimsAtThePressAndScansAtTheRelease) {
    rig.setSettings({{settings::triggerMode, 1}, {settings::aimingPattern, 2}});
    rig.startAndSettle();
    present("AIM42");
    const Micros pressed = rig.now();
    rig.keys().hold(0, seconds(1));
    rig.sim.runFor(millis(900));
    EXPECT_TRUE(rig.engine().aiming());
    EXPECT_EQ(rig.engine().decodeRequests(), 0u);
    rig.sim.runUntilIdle(seconds(60));

    const Micros released = pressed + seconds(1);
    const Micros aimOn = firstSent(engine::AIM_ON, pressed);
    const Micros start = firstSent(engine::START_DECODE, pressed);
    ASSERT_GE(aimOn, pressed);
    EXPECT_LT(aimOn, pressed + millis(50));
    // The poll that sees the release comes within 25 ms of it.
    EXPECT_GE(start, released);
    EXPECT_LT(start, released + millis(25) + millis(50));
    EXPECT_EQ(opcodes(pressed).back(), engine::AIM_OFF);
    EXPECT_FALSE(rig.engine().aiming());
    EXPECT_EQ(rig.engine().decodeRequests(), 1u);
    EXPECT_EQ(rig.typed(), "AIM42\r");
}

TEST_F(ScanThreadTest, AimModeWithoutAimingSendsNoAimCommandAndScansAtTheRelease) {
    rig.setSettings({{settings::triggerMode, 1}, {settings::aimingPattern, 0}});
    rig.startAndSettle();
    present("NOAIM");
    const Micros pressed = pressAndSettle(seconds(1));
    EXPECT_EQ(firstSent(engine::AIM_ON, pressed), -1);
    EXPECT_GE(firstSent(engine::START_DECODE, pressed), pressed + seconds(1));
    EXPECT_EQ(rig.typed(), "NOAIM\r");
}

TEST_F(ScanThreadTest, APressDuringAScanIsDropped) {
    rig.startAndSettle();
    // Nothing in front of the engine: the scan runs its whole time and its feedback.
    const Micros first = rig.now();
    rig.keys().hold(0, millis(100));
    rig.sim.runFor(seconds(1));
    rig.keys().hold(0, millis(100));
    rig.sim.runUntilIdle(seconds(60));
    EXPECT_EQ(rig.keys().presses().size(), 2u);
    EXPECT_EQ(rig.handheld().running("talvik-pressling").size(), 0u);
    EXPECT_EQ(rig.engine().decodeRequests(), 1u);
    EXPECT_EQ(firstSent(engine::START_DECODE, first + millis(500)), -1);
}

// Holds key 0 (the factory scan button) for 100 ms and runs until every thread waits again.
void pressAndSettleOn(CodewickRig& rig) {
    rig.keys().hold(0, millis(100));
    rig.sim.runUntilIdle(seconds(60));
}

// The waits a scan's sends begin with: the wake of a sleeping engine (a 1 ms pulse, 8 ms before
// the ready line is read, 8 ms after it), and the 10 ms between raising RTS and the first CTS
// check, which the engine answers within.
constexpr Micros kWake = millis(1 + 8 + 8);
constexpr Micros kCtsWait = millis(10);

// Runs until the scan thread's cycle has signalled "BarcodeEndScan"; the time it did.
Micros runUntilScanEnded(CodewickRig& rig, const ScanEventWatcher& watcher) {
    rig.sim.runUntil(
        [&] {
            return std::any_of(watcher.seen.begin(), watcher.seen.end(),
                               [](const ScanEventSeen& seen) { return seen.end; });
        },
        seconds(30));
    for (const ScanEventSeen& seen : watcher.seen) {
        if (seen.end) {
            return seen.time;
        }
    }
    return -1;
}

TEST_F(ScanThreadTest, OnePressRightAfterStartUpWakesTheEngineAndKeepsTheCyclesWaits) {
    rig.startAndSettle();
    ScanEventWatcher watcher(rig);
    rig.sim.runUntilIdle(seconds(1));
    // The start-up's last exchange was five seconds ago: the engine has fallen asleep.
    ASSERT_TRUE(rig.engine().asleep());
    present("ABC123");
    const Micros pressed = rig.now();
    rig.keys().hold(0, millis(100));
    const Micros ended = runUntilScanEnded(rig, watcher);

    EXPECT_EQ(firstSent(engine::START_DECODE, pressed), pressed + kWake + kCtsWait);
    // The beep and the picture follow the acknowledgement of the data at once; the picture
    // stays 1.5 s, and AimOff's handshake begins when it goes.
    const auto& records = rig.scans.records;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_GT(records[0].time, lastSent(engine::CMD_ACK, pressed) + millis(10));
    EXPECT_EQ(records[1].time, records[0].time);
    EXPECT_EQ(records[2].time, records[1].time + millis(1500));
    const Micros aimOff = lastSent(engine::AIM_OFF, pressed);
    EXPECT_EQ(aimOff, records[2].time + kCtsWait);
    // RTS drops 10 ms after the write, AimOff waits 50 ms, then the end event goes.
    EXPECT_GE(ended, aimOff + millis(60));
    EXPECT_LT(ended, aimOff + millis(61));
    EXPECT_EQ(opcodes(pressed),
              (std::vector<std::uint8_t>{engine::START_DECODE, engine::CMD_ACK, engine::AIM_OFF}));
    EXPECT_EQ(rig.typed(), "ABC123\r");

    // The thread is left polling the button (it was held at the press): one poll 25 ms after the
    // cycle sees it up, and then the thread waits without a time-out.
    const std::uint32_t wakes = rig.app->scanThread().wakeUps();
    rig.sim.runFor(millis(24));
    EXPECT_EQ(rig.app->scanThread().wakeUps(), wakes);
    rig.sim.runFor(millis(2));
    EXPECT_EQ(rig.app->scanThread().wakeUps(), wakes + 1);
    rig.sim.runFor(seconds(60));
    EXPECT_EQ(rig.app->scanThread().wakeUps(), wakes + 1);
}

// A second press, timed from the first press or from the end of the first scan's cycle. A press
// that comes while the cycle runs is dropped, however late in it; so is one that comes before
// the thread has polled the button once after the cycle, since the key is then held again and
// the thread still follows the first press. After that poll a press scans at once (the engine
// is still awake: no wake).
struct SecondPress {
    const char* name;
    bool fromEnd;
    std::int64_t afterMs;  // negative: before the end of the cycle
    bool scans;
    std::uint32_t holdMs = 100;
};

constexpr SecondPress kSecondPresses[] = {
    {"5 ms after the first, while the engine wakes", false, 5, false},
    {"20 ms after the first, during the scan start's handshake", false, 20, false},
    {"60 ms after the first, while the engine decodes", false, 60, false},
    {"200 ms after the first, while the picture is up", false, 200, false},
    {"450 ms after the first", false, 450, false},
    {"700 ms after the first", false, 700, false},
    {"1000 ms after the first", false, 1000, false},
    {"1000 ms after the first, held until after the cycle", false, 1000, false, 2000},
    {"1 ms before the end of the first cycle", true, -1, false},
    {"1 ms after the end, before the poll", true, 1, false},
    {"30 ms after the end, after the poll", true, 30, true},
    {"3 s after the first", false, 3000, true},
};

// On a started rig, the barcode put in front of the engine and the first press made, a tap of
// 2 ms (the thread sees it held, and it is over before anything else happens); the time of that
// press.
Micros presentAndTap(CodewickRig& rig, const std::string& data) {
    rig.sim.runUntilIdle(seconds(1));
    presentOn(rig, data);
    const Micros pressed = rig.now();
    rig.keys().hold(0, millis(2));
    return pressed;
}

TEST(ScanThreadSecondPressTest, ASecondPressCountsOnlyOnceTheFirstCycleAndItsPollAreOver) {
    const std::string data = "ROW42";
    // From the first press to the end of its cycle, the same in every run.
    Micros cycle = 0;
    {
        CodewickRig rig;
        rig.startAndSettle();
        ScanEventWatcher watcher(rig);
        const Micros first = presentAndTap(rig, data);
        cycle = runUntilScanEnded(rig, watcher) - first;
    }
    ASSERT_GT(cycle, millis(1500));
    for (const SecondPress& row : kSecondPresses) {
        SCOPED_TRACE(row.name);
        CodewickRig rig;
        rig.startAndSettle();
        ScanEventWatcher watcher(rig);
        const Micros first = presentAndTap(rig, data);
        const Micros second =
            first + (row.fromEnd ? cycle : 0) + static_cast<Micros>(row.afterMs * 1000);
        rig.sim.runFor(second - rig.now());
        ASSERT_EQ(rig.now(), second);
        ASSERT_TRUE(rig.keys().hold(0, millis(row.holdMs)));
        rig.sim.runUntilIdle(seconds(60));

        ASSERT_EQ(rig.keys().presses().size(), 2u);
        EXPECT_EQ(rig.keys().presses()[1].outcome, sim::hw::KeyPressOutcome::Started);
        EXPECT_EQ(rig.handheld().running("talvik-pressling").size(), 0u);
        const std::vector<Micros> starts = hostSendTimes(rig, engine::START_DECODE, first);
        const std::vector<Micros> expected =
            row.scans ? std::vector<Micros>{first + kWake + kCtsWait, second + kCtsWait}
                      : std::vector<Micros>{first + kWake + kCtsWait};
        EXPECT_EQ(starts, expected);
        EXPECT_EQ(rig.typed(), row.scans ? "ROW42\rROW42\r" : "ROW42\r");
    }
}

// In Aim mode the cycle leaves the thread idle, waiting for the next press without a time-out: a
// press kept from the cycle would start a scan of its own when the thread waits again. It is
// dropped as in Scan mode; the aiming pattern went on once, for the first press.
TEST_F(ScanThreadTest, APressDuringAnAimModeScanIsDroppedNotKeptForLater) {
    rig.setSettings({{settings::triggerMode, 1}, {settings::aimingPattern, 2}});
    rig.startAndSettle();
    ScanEventWatcher watcher(rig);
    rig.sim.runUntilIdle(seconds(1));
    present("AIMED");
    const Micros first = rig.now();
    rig.keys().hold(0, millis(100));
    rig.sim.runUntil([&] { return firstSent(engine::START_DECODE, first) != static_cast<Micros>(-1); }, seconds(5));
    // During the good-read picture.
    rig.sim.runFor(millis(500));
    ASSERT_TRUE(rig.keys().hold(0, millis(100)));
    runUntilScanEnded(rig, watcher);
    rig.sim.runUntilIdle(seconds(60));

    EXPECT_EQ(rig.keys().presses().size(), 2u);
    EXPECT_EQ(rig.engine().decodeRequests(), 1u);
    EXPECT_EQ(rig.typed(), "AIMED\r");
    const std::vector<std::uint8_t> sent = opcodes(first);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), engine::AIM_ON), 1);
}

// A press while Codewick starts, with the key already bound to Pressling (as a run that was
// killed leaves it): the scan thread does not exist yet, so Pressling creates the event, sets it
// and closes it, and nothing is left for the thread to find. The first press after start-up
// scans as usual.
TEST(ScanThreadStartUpTest, APressWhileCodewickStartsIsLostAndLeavesNothingForTheScanThread) {
    constexpr struct {
        const char* name;
        Micros at;
    } kStartUpPresses[] = {
        {"during the warm-up", seconds(3)},
        {"while the start-up wakes the engine", millis(6020)},
        {"while the settings go to the engine", millis(6300)},
    };
    for (const auto& row : kStartUpPresses) {
        SCOPED_TRACE(row.name);
        CodewickRig rig;
        auto& registry = rig.handheld().registry();
        registry.setDword(sim::registry::RegistryRoot::kCurrentUser,
                          sim::hw::kPressReleaseRootPath, u"CurrentScanKey", 0);
        registry.setString(sim::registry::RegistryRoot::kCurrentUser,
                           sim::hw::pressReleaseBindingPath(0), u"AppName",
                           u"\\Windows\\Pressling.exe");
        presentOn(rig, "LATER");
        rig.process = talvik::testing::started(
            rig.handheld().startProcess(CodewickRig::kImagePath, u""));
        rig.sim.runFor(row.at);
        ASSERT_FALSE(rig.box.closed);
        ASSERT_TRUE(rig.keys().hold(0, millis(100)));
        rig.sim.runUntil([&] { return rig.box.closed; }, seconds(30));
        rig.sim.runUntilIdle(seconds(30));
        ASSERT_NE(rig.app, nullptr);

        ASSERT_EQ(rig.keys().presses().size(), 1u);
        EXPECT_EQ(rig.keys().presses()[0].outcome, sim::hw::KeyPressOutcome::Started);
        EXPECT_EQ(rig.handheld().running("talvik-pressling").size(), 0u);
        EXPECT_EQ(rig.app->scanThread().wakeUps(), 0u);
        EXPECT_EQ(rig.engine().decodeRequests(), 0u);
        EXPECT_EQ(rig.typed(), "");

        pressAndSettleOn(rig);
        EXPECT_EQ(rig.engine().decodeRequests(), 1u);
        EXPECT_EQ(rig.typed(), "LATER\r");
    }
}

// Pressling started with no key held, as another program could start it: the register shows the
// button up. In Scan mode that is a press that has ended before it was seen, and does nothing;
// in Aim mode it is a press too short to be seen held, and scans at once, without aiming.
TEST(ScanThreadPresslingTest, PresslingWithoutTheKeyScansOnlyInAimMode) {
    constexpr struct {
        const char* name;
        std::uint8_t triggerMode;
        std::uint32_t requests;
    } kModes[] = {{"Scan mode", 0, 0}, {"Aim mode", 1, 1}};
    for (const auto& row : kModes) {
        SCOPED_TRACE(row.name);
        CodewickRig rig;
        rig.setSettings({{settings::triggerMode, row.triggerMode}, {settings::aimingPattern, 2}});
        rig.startAndSettle();
        presentOn(rig, "BYHAND");
        const Micros started = rig.now();
        talvik::testing::started(rig.handheld().startProcess(u"\\Windows\\Pressling.exe", u""));
        rig.sim.runUntilIdle(seconds(60));
        EXPECT_EQ(rig.engine().decodeRequests(), row.requests);
        EXPECT_EQ(rig.typed(), row.requests == 0 ? "" : "BYHAND\r");
        EXPECT_EQ(hostSendTimes(rig, engine::AIM_ON, started), std::vector<Micros>{});
        // The thread woke once for the event and polls nothing.
        EXPECT_EQ(rig.app->scanThread().wakeUps(), 1u);
    }
}

TEST_F(ScanThreadTest, ANoReadBeepsTwiceShowsItsPictureAndEndsWithTwoAfterAimOff) {
    rig.startAndSettle();
    ScanEventWatcher watcher(rig);
    rig.sim.runUntilIdle(seconds(1));
    const Micros pressed = pressAndSettle(millis(100));

    const auto& records = rig.scans.records;
    ASSERT_EQ(records.size(), 4u);
    const Micros beep = records[0].time;
    EXPECT_EQ(records[0],
              (FeedbackRecord{FeedbackRecord::Kind::Beep, platform::kMbIconExclamation, beep}));
    EXPECT_EQ(records[1], (FeedbackRecord{FeedbackRecord::Kind::Beep, platform::kMbIconExclamation,
                                          beep + millis(250)}));
    EXPECT_EQ(records[2],
              (FeedbackRecord{FeedbackRecord::Kind::Show, kNoReadPicture, beep + millis(250)}));
    EXPECT_EQ(records[3], (FeedbackRecord{FeedbackRecord::Kind::Destroy, 0,
                                          beep + millis(250) + millis(1500)}));
    // After the picture, 100 ms, then AimOff.
    const Micros aimOff = lastSent(engine::AIM_OFF, pressed);
    EXPECT_GE(aimOff, records[3].time + millis(100));
    EXPECT_EQ(opcodes(pressed).back(), engine::AIM_OFF);
    const std::vector<std::uint8_t> sent = opcodes(pressed);
    EXPECT_NE(std::find(sent.begin(), sent.end(), engine::STOP_DECODE), sent.end());

    ASSERT_EQ(watcher.seen.size(), 2u);
    EXPECT_FALSE(watcher.seen[0].end);
    EXPECT_TRUE(watcher.seen[1].end);
    EXPECT_EQ(watcher.seen[1].data, kEndScanFailed);
    // AimOff waits 50 ms after its send before the end event goes.
    EXPECT_GT(watcher.seen[1].time, aimOff + millis(50));
    EXPECT_EQ(rig.typed(), "");
    const auto debug = rig.debugTexts();
    EXPECT_NE(std::find(debug.begin(), debug.end(), u"ERROR: Scan error code 25\r\n"), debug.end());
}

TEST_F(ScanThreadTest, AGoodReadIsTypedBeforeTheEndEventAndBeforeItsFeedback) {
    rig.startAndSettle();
    ScanEventWatcher watcher(rig);
    rig.sim.runUntilIdle(seconds(1));
    present("GOOD-1");
    pressAndSettle(millis(100));

    ASSERT_EQ(watcher.seen.size(), 2u);
    EXPECT_FALSE(watcher.seen[0].end);
    EXPECT_EQ(watcher.seen[0].typed, "");
    EXPECT_TRUE(watcher.seen[1].end);
    EXPECT_EQ(watcher.seen[1].data, kEndScanGood);
    EXPECT_EQ(watcher.seen[1].typed, "GOOD-1\r");

    const auto& records = rig.scans.records;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].kind, FeedbackRecord::Kind::Beep);
    EXPECT_EQ(records[0].value, platform::kMbIconAsterisk);
    EXPECT_EQ(records[1],
              (FeedbackRecord{FeedbackRecord::Kind::Show, kGoodReadPicture, records[0].time}));
    EXPECT_EQ(records[2].time, records[1].time + millis(1500));
    EXPECT_LT(records[2].time, watcher.seen[1].time);
}

TEST_F(ScanThreadTest, TheSettingsOfTheRecordChooseTheFeedback) {
    rig.setSettings({{settings::beepOnGoodRead, 0},
                     {settings::visualOnGoodRead, 1},
                     {settings::beepOnNoRead, 1},
                     {settings::visualOnNoRead, 0}});
    rig.startAndSettle();
    present("X");
    pressAndSettle(millis(100));
    rig.engine().removeBarcode();
    pressAndSettle(millis(100));
    std::vector<std::pair<FeedbackRecord::Kind, std::uint32_t>> seen;
    for (const FeedbackRecord& r : rig.scans.records) {
        seen.emplace_back(r.kind, r.value);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<FeedbackRecord::Kind, std::uint32_t>>{
                        {FeedbackRecord::Kind::Show, kGoodReadPicture},
                        {FeedbackRecord::Kind::Destroy, 0},
                        {FeedbackRecord::Kind::Beep, platform::kMbIconExclamation},
                        {FeedbackRecord::Kind::Beep, platform::kMbIconExclamation}}));
}

TEST_F(ScanThreadTest, MixedCaseDataGivesItsExactKeyEvents) {
    rig.setSettings({{settings::dataFormat, 0}});
    rig.startAndSettle();
    present("aB1");
    rig.handheld().keyboardLog().clear();
    pressAndSettle(millis(100));
    EXPECT_EQ(rig.handheld().keyboardLog().text(),
              "down 41 4\nup 41 6\ndown 10 4\ndown 42 4\nup 42 6\nup 10 6\ndown 31 4\nup 31 6\n");
    EXPECT_EQ(rig.typed(), "aB1");
}

TEST_F(ScanThreadTest, ABarcodeInSeveralPacketsIsTypedJoined) {
    rig.startAndSettle();
    rig.engine().options().maxPieceData = 10;
    const std::string data = "MULTI-PACKET-BARCODE-0123456789";  // 31 bytes and the suffix
    present(data);
    const Micros pressed = pressAndSettle(millis(100));
    EXPECT_EQ(rig.typed(), data + "\r");
    int pieces = 0;
    int acks = 0;
    for (std::size_t i = 0; i < rig.wire().size(); ++i) {
        const auto packet = rig.wire().packet(i);
        if (packet.time < pressed || packet.bytes.size() < 2) {
            continue;
        }
        if (packet.direction == sim::hw::SerialDirection::DeviceToHost &&
            packet.bytes[1] == engine::DECODE_DATA) {
            ++pieces;
        }
        if (packet.direction == sim::hw::SerialDirection::HostToDevice &&
            packet.bytes[1] == engine::CMD_ACK) {
            ++acks;
        }
    }
    EXPECT_EQ(pieces, 4);
    EXPECT_EQ(acks, 4);
}

TEST_F(ScanThreadTest, BadChecksumsEndTheScanWith26AndTypeNothing) {
    rig.startAndSettle();
    present("NEVER");
    rig.engine().faults().corruptSends = sim::hw::EngineFaults::kAlways;
    pressAndSettle(millis(100));
    rig.engine().faults().corruptSends = 0;
    EXPECT_EQ(rig.typed(), "");
    const auto debug = rig.debugTexts();
    EXPECT_NE(std::find(debug.begin(), debug.end(), u"ERROR: Scan error code 26\r\n"), debug.end());
    // The next scan works again.
    pressAndSettle(millis(100));
    EXPECT_EQ(rig.typed(), "NEVER\r");
}

TEST_F(ScanThreadTest, WithTheTestPageOnScreenAPressGoesToThePageAndTypesNothing) {
    rig.startAndSettle();
    ASSERT_NE(rig.app, nullptr) << "Codewick did not start";
    present("PAGE");
    constexpr platform::Hwnd kTestPage{0x2468};
    rig.app->scanRedirect().setTestScanWindow(kTestPage);
    const Micros pressed = pressAndSettle(millis(100));
    EXPECT_EQ(rig.testPage.pages, std::vector<platform::Hwnd>{kTestPage});
    EXPECT_EQ(firstSent(engine::START_DECODE, pressed), -1);
    EXPECT_EQ(rig.typed(), "");

    rig.app->scanRedirect().clearTestScanWindow();
    pressAndSettle(millis(100));
    EXPECT_EQ(rig.testPage.pages.size(), 1u);
    EXPECT_EQ(rig.typed(), "PAGE\r");
}

}  // namespace
}  // namespace codewick::scanning
