// TalvikLock's run: its debug lines, the keyboard and "PWB1:" during and after the lock, its
// three ends (complete, failed, the time limit) and the power call, in virtual time.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lock/device_hold.h"
#include "lock/lock_program.h"
#include "lock/update_status_value.h"
#include "platform/device_io.h"
#include "platform/qxapi.h"
#include "sim/fs/memory_file_system.h"
#include "sim/hw/keys/keyboard_driver.h"
#include "sim/machines/library_image.h"
#include "sim/machines/program_image.h"
#include "tests/lock/lock_rig.h"

namespace lock::testing {
namespace {

using sim::registry::RegistryRoot;

const std::u16string kStarting = u"Progress Thread starting\r\n";
const std::u16string kExiting = u"Progress Thread exiting\r\n";
const std::u16string kMainExiting = u"Main thread exiting\r\n";
const std::u16string kNoLibrary = u"ERROR loading QXAPI\r\n";

// Copying char by char into UTF-16 is enough because std::to_string gives only ASCII digits and a
// sign.
std::u16string statusLine(int status) {
    const std::string digits = std::to_string(status);
    return u"TalvikLock: Update Status = " + std::u16string(digits.begin(), digits.end()) + u"\r\n";
}

// What the world looked like when the lock's "QXAPI.dll" was asked for power.
struct PowerCall {
    std::uint32_t mode = 0;
    std::optional<std::uint32_t> keyboardDisabled;
    std::uint32_t pwbHold = 0;
    std::optional<std::uint32_t> status;
    bool progressExited = false;
};

// A stand-in for the platform library that notes each power call with the state around it.
LockRig* gRig = nullptr;
// Global because the library function below is a plain function that receives nothing but the
// mode. The fixture empties it before each test.
std::vector<PowerCall> gPowerCalls;

// Runs inside the lock's own call, so it records the state at that very moment, which readings
// taken after the end could not show. gRig must point at the rig whose program is running. The
// exit line's presence in the log tells whether the progress thread had already finished.
std::uint32_t recordingSetPower(std::uint32_t mode) {
    gPowerCalls.push_back({mode, gRig->keyboardDisabled(), gRig->pwbHold(), gRig->status(),
                           !gRig->timesOf(kExiting).empty()});
    return 1;
}

const sim::machines::LibraryImage kRecordingLibrary{
    platform::qxapi::kLibraryName,
    {{platform::qxapi::kQXSetPower, reinterpret_cast<platform::ProcAddress>(&recordingSetPower)}}};
// Can be found by name but offers no functions, which is a different case from having no library
// at all.
const sim::machines::LibraryImage kLibraryWithoutPower{platform::qxapi::kLibraryName, {}};

// Gives each test a fresh handheld and connects it to the recording function through gRig. The
// program is not started here, so a test can first set a status, swap the library or take parts
// away.
class LockRunTest : public ::testing::Test {
protected:
    LockRunTest() {
        gRig = &rig;
        gPowerCalls.clear();
    }
    // This body runs before rig is destroyed, so gRig does not outlive the object it points at.
    ~LockRunTest() override { gRig = nullptr; }

    // The handheld comes with a library of this name, so that one is removed first. Null leaves
    // the handheld without any.
    void useLibrary(const sim::machines::LibraryImage* library) {
        rig.handheld().removeLibrary(platform::qxapi::kLibraryName);
        if (library != nullptr) {
            rig.handheld().addLibrary(*library);
        }
    }
    // Lists the values sent to the device in order, checking the code and size of each request on
    // the way. {1, 0} therefore means one hold followed by one release and nothing else.
    std::vector<std::uint32_t> pwbValues() {
        std::vector<std::uint32_t> values;
        for (const auto& request : rig.handheld().devices()->pwb.requests()) {
            EXPECT_EQ(request.code, platform::kIoctlPwbHold);
            EXPECT_EQ(request.inputSize, 4u);
            values.push_back(request.value);
        }
        return values;
    }

    LockRig rig;
};

// Polls fall every 3000 ms from the start, so a status shows up at the next poll after it is
// written: 3, set at 4000, is first seen at 6000, and 500, set at 10'000, is seen at 12'000 and
// ends the polling. The main thread's line follows at 12'500.
TEST_F(LockRunTest, CompleteStagingRestoresEverythingThenAsksForPower) {
    useLibrary(&kRecordingLibrary);
    rig.start();
    rig.runUntilMs(4000);
    // Locked: keyboard off, device held, polling.
    EXPECT_EQ(rig.keyboardDisabled(), 1u);
    EXPECT_EQ(rig.pwbHold(), 1u);
    rig.setStatus(3);
    rig.runUntilMs(10'000);
    rig.setStatus(500);
    rig.runToEnd();

    const std::vector<TimedLine> expected = {
        {0, kStarting},        {0, statusLine(0)},     {3000, statusLine(0)},
        {6000, statusLine(3)}, {9000, statusLine(3)},  {12'000, statusLine(500)},
        {12'000, kExiting},    {12'500, kMainExiting},
    };
    EXPECT_EQ(rig.debugLines(), expected);
    EXPECT_EQ(rig.process().exitCode(), 0u);
    EXPECT_EQ(rig.keyboardDisabled(), 0u);
    EXPECT_EQ(pwbValues(), (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(rig.handheld().devices()->pwb.openHandles(), 0u);
    // Empty, not 0: the lock removes the value, so a later run does not find the old 500.
    EXPECT_EQ(rig.status(), std::nullopt);
    // One call with 2, after keyboard, device and status were given back, before the last line.
    ASSERT_EQ(gPowerCalls.size(), 1u);
    EXPECT_EQ(gPowerCalls[0].mode, 2u);
    EXPECT_EQ(gPowerCalls[0].keyboardDisabled, 0u);
    EXPECT_EQ(gPowerCalls[0].pwbHold, 0u);
    EXPECT_EQ(gPowerCalls[0].status, std::nullopt);
    // The call comes before the progress thread's exit line, so it belongs to the round that read
    // 500.
    EXPECT_FALSE(gPowerCalls[0].progressExited);
}

// Leaves the handheld's own library in place, so the call is looked up in the simulation's log and
// not in gPowerCalls. With 500 set before the start, the first poll already ends the lock.
TEST_F(LockRunTest, CompleteStagingCallsTheDevicesOwnLibrary) {
    rig.setStatus(500);
    rig.start();
    rig.runToEnd();
    const auto& calls = rig.handheld().podLines()->log();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].function, "QXSetPower");
    EXPECT_EQ(calls[0].first, 2u);
}

TEST_F(LockRunTest, HardwareKeysDoNothingWhileLockedAndWorkAgainAfterwards) {
    sim::hw::KeyboardDriver& keys = *rig.handheld().keys();
    rig.start();
    rig.runUntilMs(1000);
    // Pressed at 1000 ms, between the polls at 0 and 3000, while the lock holds the keyboard off.
    // The 1000 written next is read at the second of these polls.
    ASSERT_TRUE(keys.hold(0, sim::kernel::millis(100)));
    rig.setStatus(1000);
    rig.runToEnd();
    ASSERT_TRUE(keys.hold(0, sim::kernel::millis(100)));
    ASSERT_EQ(keys.presses().size(), 2u);
    EXPECT_EQ(keys.presses()[0].outcome, sim::hw::KeyPressOutcome::KeyboardDisabled);
    // Rules out only the disabled keyboard; what else the press leads to does not matter here.
    EXPECT_NE(keys.presses()[1].outcome, sim::hw::KeyPressOutcome::KeyboardDisabled);
}

// A status of 1000 ends the lock like 500 does, giving back keyboard and device and removing the
// value, but without a power call. The recording library is installed so that such a call would be
// noticed.
TEST_F(LockRunTest, LeftoverFailedStatusEndsTheLockAtItsFirstPollWithoutPower) {
    useLibrary(&kRecordingLibrary);
    rig.setStatus(1000);
    rig.start();
    rig.runToEnd();
    const std::vector<TimedLine> expected = {
        {0, kStarting}, {0, statusLine(1000)}, {0, kExiting}, {2500, kMainExiting}};
    EXPECT_EQ(rig.debugLines(), expected);
    EXPECT_EQ(rig.keyboardDisabled(), 0u);
    EXPECT_EQ(pwbValues(), (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(rig.status(), std::nullopt);
    EXPECT_TRUE(gPowerCalls.empty());
}

TEST_F(LockRunTest, TimeLimitEndsTheLockAboutSevenMinutesAfterTheStart) {
    useLibrary(&kRecordingLibrary);
    rig.setStatus(4);  // TalvikDesktop wrote a step and then nothing more
    rig.start();
    // One millisecond before the limit the lock must still be fully in place.
    rig.runUntilMs(419'999);
    EXPECT_EQ(rig.keyboardDisabled(), 1u);
    EXPECT_EQ(rig.pwbHold(), 1u);
    rig.runToEnd();

    // Polls every 3 s from the start; the main thread's limit falls at 420 s, and the round
    // that polled then ends with its 3-second sleep.
    const std::vector<std::uint64_t> polls = rig.timesOf(statusLine(4));
    ASSERT_FALSE(polls.empty());
    EXPECT_EQ(polls.front(), 0u);
    // 420'000 is 140 * 3000, so the last poll falls in the same millisecond as the limit. The
    // 3-second sleep after it gives the 423'000 expected below.
    EXPECT_EQ(polls.back(), 420'000u);
    for (std::size_t i = 1; i < polls.size(); ++i) {
        EXPECT_EQ(polls[i] - polls[i - 1], 3000u);
    }
    EXPECT_EQ(rig.timesOf(kExiting), (std::vector<std::uint64_t>{423'000}));
    EXPECT_EQ(rig.timesOf(kMainExiting), (std::vector<std::uint64_t>{423'000}));
    EXPECT_EQ(rig.keyboardDisabled(), 0u);
    EXPECT_EQ(pwbValues(), (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(rig.status(), std::nullopt);
    EXPECT_TRUE(gPowerCalls.empty());
}

// Each case needs its own handheld, so the fixture's rig stays unstarted. gRig still points at
// that rig, which does no harm because neither case installs the recording function.
TEST_F(LockRunTest, PowerCallWithoutTheLibraryOnlyWritesItsLine) {
    struct Case {
        const char* name;
        const sim::machines::LibraryImage* library;
        std::vector<std::u16string> tail;
    };
    const Case cases[] = {
        {"no library", nullptr, {statusLine(500), kNoLibrary, kExiting, kMainExiting}},
        // A library without the function is left alone, and the lock still ends in order.
        {"no function", &kLibraryWithoutPower, {statusLine(500), kExiting, kMainExiting}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LockRig local;
        local.handheld().removeLibrary(platform::qxapi::kLibraryName);
        if (c.library != nullptr) {
            local.handheld().addLibrary(*c.library);
        }
        local.setStatus(500);
        local.start();
        local.runToEnd();
        std::vector<std::u16string> texts;
        for (const TimedLine& line : local.debugLines()) {
            texts.push_back(line.text);
        }
        texts.erase(texts.begin());  // "Progress Thread starting"
        EXPECT_EQ(texts, c.tail);
        EXPECT_EQ(local.keyboardDisabled(), 0u);
        EXPECT_EQ(local.status(), std::nullopt);
    }
}

// Takes away the key the rig created and makes the device unavailable. The expected lines are the
// same as in a run where both exist, so neither absence is reported in the debug output.
TEST_F(LockRunTest, MissingKeyboardKeyAndDeviceAreSkippedSilently) {
    rig.handheld().registry().deleteKey(RegistryRoot::kCurrentUser, kKeyboardKey);
    rig.handheld().devices()->pwb.setAvailable(false);
    rig.setStatus(1000);
    rig.start();
    rig.runToEnd();
    const std::vector<TimedLine> expected = {
        {0, kStarting}, {0, statusLine(1000)}, {0, kExiting}, {2500, kMainExiting}};
    EXPECT_EQ(rig.debugLines(), expected);
    // The lock creates no key of its own and sends nothing to a device it could not open.
    EXPECT_FALSE(rig.handheld().registry().keyExists(RegistryRoot::kCurrentUser, kKeyboardKey));
    EXPECT_TRUE(rig.handheld().devices()->pwb.requests().empty());
    EXPECT_EQ(rig.status(), std::nullopt);
}

TEST_F(LockRunTest, MissingStatusKeyReadsAsNothingStagedYet) {
    rig.handheld().registry().deleteKey(RegistryRoot::kLocalMachine, kVeltraKey);
    rig.start();
    // One millisecond past the second poll, so that both polls are in the log. The lock is still
    // running when the test ends.
    rig.runUntilMs(3001);
    EXPECT_EQ(rig.timesOf(statusLine(0)), (std::vector<std::uint64_t>{0, 3000}));
}

TEST_F(LockRunTest, StatusOfAnotherTypeIsReadByItsFourBytes) {
    // The lowest byte comes first: 0xE8 + 0x03 * 256 = 232 + 768 = 1000.
    const std::uint8_t bytes[] = {0xE8, 0x03, 0, 0};  // 1000, stored as binary
    rig.handheld().registry().setValue(RegistryRoot::kLocalMachine, kVeltraKey, u"DesktopUpdate",
                                       platform::kRegBinary, bytes);
    rig.start();
    rig.runToEnd();
    EXPECT_EQ(rig.timesOf(statusLine(1000)), (std::vector<std::uint64_t>{0}));
}

// Resources without the background: the program cannot draw and ends before it locks anything.
const platform::ResourceTable kNoPictures{};

TEST_F(LockRunTest, MissingBackgroundEndsBeforeTheLockTouchesAnything) {
    // Registers the same entry point under a second id with an empty resource table. Writing an
    // image with that id to the usual path lets start() launch it unchanged.
    rig.sim().programs().add(
        {.id = "talvik-lock-bare", .entry = &talvikLockMain, .resources = &kNoPictures});
    static_cast<sim::fs::MemoryFileSystem&>(rig.handheld().files())
        .writeFile(u"\\TalvikLock.exe", sim::machines::makeProgramImage("talvik-lock-bare"));
    rig.setStatus(7);
    rig.start();
    rig.runUntilMs(1);
    // Checked at 1 ms, while the main thread still has until 2500 ms to run. The count of zero
    // therefore comes from the program's own clean-up and not from the end of its process.
    EXPECT_EQ(rig.handheld().gdi().liveDcs(rig.process().id()), 0u);
    rig.runToEnd();
    // There is neither a status line nor the progress thread's exit line, because the thread gives
    // up before its first poll.
    const std::vector<TimedLine> expected = {
        {0, kStarting}, {0, u"ERROR hNewImage is NULL\r\n"}, {2500, kMainExiting}};
    EXPECT_EQ(rig.debugLines(), expected);
    EXPECT_EQ(rig.keyboardDisabled(), std::nullopt);
    EXPECT_EQ(rig.handheld().devices()->pwb.opensMade(), 0u);
    // The other ends remove the status; here it has to survive, since the lock never began.
    EXPECT_EQ(rig.status(), 7u);
}

}  // namespace
}  // namespace lock::testing
