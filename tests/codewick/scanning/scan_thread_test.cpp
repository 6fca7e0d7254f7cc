// Scanning end to end on the simulated handheld: a press of the scan button starts Pressling,
// which wakes Codewick's scan thread; the thread follows the button through the button state
// register and runs its scans as the trigger mode says; the data reaches the notes application
// as keys; beeps, pictures and the begin and end events follow. Times are virtual.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codewick/engine/opcodes.h"
#include "codewick/scanning/scan_events.h"
#include "platform/windows.h"
#include "sim/hw/engine/engine_faults.h"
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
    void present(const std::string& data) {
        ASSERT_TRUE(rig.engine().presentBarcode(
            kCode128, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size())));
    }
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
