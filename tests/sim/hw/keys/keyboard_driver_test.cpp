// The hardware keys on the handheld: the button state register follows the keys, and a key
// going down starts the program of its binding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/fs/memory_file_system.h"
#include "sim/hw/keys/key_bindings.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "sim/machines/simulation.h"

namespace sim::hw {
namespace {

using kernel::millis;
using kernel::seconds;
using registry::RegistryRoot;

// Drives the handheld's hardware keys and checks three results of a press: the register value, the
// recorded outcome and the program that starts. A press looks at the registry, where a
// press-release binding comes before the shell's, and a disabled keyboard starts nothing. Started
// programs run when the simulation's clock is run, so tests press first, then run, then look at
// the processes. The probe program leaves what it saw in a global list. An attached outside driver
// takes over the presses and is told of key changes.
constexpr char16_t kProbePath[] = u"\\Windows\\Probe.exe";

// What a started probe saw when it ran.
struct ProbeRun {
    std::u16string commandLine;
    std::uint32_t registerAtStart = 0;
};
// The probe is registered as a plain function and cannot capture a fixture, so its results go
// through this global.
std::vector<ProbeRun> gRuns;

// Reads the button state register the way a program on the handheld does.
std::uint32_t probeMain(platform::System& system) {
    auto& memory = system.physicalMemory();
    volatile std::uint32_t* word = memory.mapPhysical(
        kButtonRegisterAddress, 4, platform::kPageReadWrite | platform::kPageNoCache);
    // 0xDEAD is no key number, so a failed mapping cannot pass for a held key in the tests that
    // compare the value.
    gRuns.push_back({system.commandLine(), word != nullptr ? *word : 0xDEADu});
    memory.unmapPhysical(word);
    return 0;
}

// Builds a fresh simulation for each test, with the probe installed on the handheld but not bound
// to a key. The run list is global and outlives the fixture, so the constructor empties it. Tests
// that want the probe to start call bind first.
class KeyboardDriverTest : public ::testing::Test {
protected:
    KeyboardDriverTest() {
        gRuns.clear();
        sim.programs().add({"probe", &probeMain});
        static_cast<fs::MemoryFileSystem&>(sim.handheld().files())
            .writeFile(kProbePath, machines::makeProgramImage("probe"));
    }

    KeyboardDriver& keys() { return *sim.handheld().keys(); }
    registry::RegistryStore& registry() { return sim.handheld().registry(); }
    // Writes the press-release binding, which is looked up when the key goes down, so a change
    // affects the next press without a restart.
    void bind(std::uint32_t key, std::u16string_view program, std::u16string_view commandLine) {
        registry().setString(RegistryRoot::kCurrentUser, pressReleaseBindingPath(key), u"AppName",
                             program);
        registry().setString(RegistryRoot::kCurrentUser, pressReleaseBindingPath(key), u"CmdLine",
                             commandLine);
    }
    // Ended processes stay in the list, so this still names programs that have finished, in the
    // order they started.
    std::vector<std::string> programsStarted() {
        std::vector<std::string> ids;
        for (const auto& process : sim.handheld().processes()) {
            ids.push_back(process->program().id);
        }
        return ids;
    }

    machines::Simulation sim;
};

TEST_F(KeyboardDriverTest, RegisterFollowsPressAndRelease) {
    const ButtonRegister& reg = keys().buttonRegister();
    EXPECT_EQ(reg.value(), kNoKeyHeld);
    EXPECT_TRUE(keys().press(2));
    EXPECT_EQ(reg.value(), 2u);
    EXPECT_EQ(keys().heldKey(), 2u);
    // A second key goes down while the first is held: the register shows the latest.
    EXPECT_TRUE(keys().press(0));
    EXPECT_EQ(reg.value(), 0u);
    EXPECT_TRUE(keys().release(0));
    // Key 2 was held all along, so releasing the newer key brings it back instead of showing no
    // key.
    EXPECT_EQ(reg.value(), 2u);
    EXPECT_TRUE(keys().release(2));
    EXPECT_EQ(reg.value(), kNoKeyHeld);
    EXPECT_EQ(keys().heldKey(), std::nullopt);
}

TEST_F(KeyboardDriverTest, HoldReleasesExactlyAfterItsDuration) {
    // Starting at 40 ms shows that a hold counts from its press and not from time zero: 40 plus
    // 3000 gives the 3040 checked at the end.
    sim.runFor(millis(40));
    ASSERT_TRUE(keys().hold(3, seconds(3)));
    // Stops one tick before the release is due, so the key must still show; the next single tick
    // must let it go.
    sim.runFor(seconds(3) - 1);
    EXPECT_EQ(keys().buttonRegister().value(), 3u);
    sim.runFor(1);
    EXPECT_EQ(keys().buttonRegister().value(), kNoKeyHeld);
    EXPECT_EQ(sim.scheduler().now(), millis(3040));
}

TEST_F(KeyboardDriverTest, EarlyReleaseEndsAHoldAndTheNextPressStartsAfresh) {
    ASSERT_TRUE(keys().hold(1, seconds(1)));
    sim.runFor(millis(500));
    EXPECT_TRUE(keys().release(1));
    // The old hold's timer must not release the new press.
    EXPECT_TRUE(keys().press(1));
    // The old hold would have ended at 1000 ms, and this runs on to 2500 ms, well past it.
    sim.runFor(seconds(2));
    EXPECT_EQ(keys().buttonRegister().value(), 1u);
}

TEST_F(KeyboardDriverTest, RefusesKeysOutOfRangeAndRepeatedTransitions) {
    // Keys run from 0 to 3, so 4 is the first number out of range.
    EXPECT_FALSE(keys().press(4));
    EXPECT_FALSE(keys().hold(7, seconds(1)));
    EXPECT_FALSE(keys().release(0));
    ASSERT_TRUE(keys().press(0));
    EXPECT_FALSE(keys().press(0));
    EXPECT_FALSE(keys().hold(0, seconds(1)));
    // Gives a release time to act, had the refused hold set one. Key 0 still shows as held
    // afterwards, so a refused hold leaves no timer behind.
    sim.runUntilIdle(seconds(5));
    // Only the one real press acted.
    EXPECT_EQ(keys().presses().size(), 1u);
    EXPECT_EQ(keys().buttonRegister().value(), 0u);
}

TEST_F(KeyboardDriverTest, BoundKeyStartsItsProgramWhileTheKeyIsDown) {
    bind(1, kProbePath, u"-scan");
    sim.runFor(millis(7));
    ASSERT_TRUE(keys().hold(1, millis(100)));
    sim.runUntilIdle(seconds(1));
    ASSERT_EQ(gRuns.size(), 1u);
    EXPECT_EQ(gRuns[0].commandLine, u"-scan");
    // The probe read 1, so it ran within the 100 ms hold and not after the release.
    EXPECT_EQ(gRuns[0].registerAtStart, 1u);
    ASSERT_EQ(keys().presses().size(), 1u);
    const KeyPressRecord& press = keys().presses()[0];
    EXPECT_EQ(press.outcome, KeyPressOutcome::Started);
    EXPECT_EQ(press.program, kProbePath);
    EXPECT_EQ(press.time, millis(7));
    // The press-release binding wins over the shell's binding of the same key.
    EXPECT_EQ(programsStarted(), std::vector<std::string>{"probe"});
}

TEST_F(KeyboardDriverTest, KeyWithOnlyAShellBindingStartsTheShellsProgram) {
    ASSERT_TRUE(keys().press(2));
    // The key is up again before the simulation runs; the press alone decides the start, so the
    // program still launches.
    keys().release(2);
    sim.runUntilIdle(seconds(1));
    EXPECT_EQ(programsStarted(), std::vector<std::string>{"shell-camera"});
    EXPECT_EQ(keys().presses()[0].outcome, KeyPressOutcome::ShellStarted);
    EXPECT_EQ(keys().presses()[0].program, u"\\Windows\\Camera.exe");
}

TEST_F(KeyboardDriverTest, PressesThatStartNothingAreOnlyRecorded) {
    registry().deleteKey(RegistryRoot::kLocalMachine, shellBindingPath(3));
    // A binding to a missing file counts as a binding: the press fails with file-not-found and
    // does not fall back to the shell's program for key 0.
    bind(0, u"\\Windows\\NoSuchProgram.exe", u"");
    // An empty name binds nothing; key 1's shell binding then applies.
    bind(1, u"", u"");
    registry().setString(RegistryRoot::kLocalMachine, shellBindingPath(1), u"default", u"");
    struct Case {
        std::uint32_t key;
        KeyPressOutcome outcome;
        std::uint32_t error;
    };
    const Case cases[] = {
        {3, KeyPressOutcome::NoBinding, platform::kErrorSuccess},
        {0, KeyPressOutcome::StartFailed, platform::kErrorFileNotFound},
        {1, KeyPressOutcome::NoBinding, platform::kErrorSuccess},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(keys().press(c.key));
        keys().release(c.key);
        // The outcome is already recorded when press returns, so it can be checked before the
        // simulation runs.
        EXPECT_EQ(keys().presses().back().outcome, c.outcome) << "key " << c.key;
        EXPECT_EQ(keys().presses().back().error, c.error) << "key " << c.key;
    }
    sim.runUntilIdle(seconds(1));
    EXPECT_TRUE(sim.handheld().processes().empty());
}

TEST_F(KeyboardDriverTest, LockedKeyboardStartsNothingButTheRegisterStillFollows) {
    bind(0, kProbePath, u"");
    // The lock is read at each press: 1 blocks the start of programs, and setting it back to 0
    // lets the next press through.
    registry().setDword(RegistryRoot::kCurrentUser, kKeyboardKeyPath, kKeyboardDisabledValue, 1);
    ASSERT_TRUE(keys().press(0));
    EXPECT_EQ(keys().buttonRegister().value(), 0u);
    EXPECT_EQ(keys().presses().back().outcome, KeyPressOutcome::KeyboardDisabled);
    keys().release(0);
    registry().setDword(RegistryRoot::kCurrentUser, kKeyboardKeyPath, kKeyboardDisabledValue, 0);
    keys().press(0);
    sim.runUntilIdle(seconds(1));
    // A single probe shows that the press made while locked was dropped, not kept for later.
    EXPECT_EQ(programsStarted(), std::vector<std::string>{"probe"});
}

TEST_F(KeyboardDriverTest, FactoryBindsEveryKeyToAShellApplet) {
    for (std::uint32_t key = 0; key < kHardwareKeyCount; ++key) {
        keys().press(key);
        keys().release(key);
        EXPECT_EQ(keys().presses().back().outcome, KeyPressOutcome::ShellStarted);
    }
    sim.runUntilIdle(seconds(1));
    // The keys are pressed in order from 0 to 3, so the applets are listed in that same order.
    EXPECT_EQ(programsStarted(), (std::vector<std::string>{"shell-calendar", "shell-contacts",
                                                           "shell-camera", "shell-recorder"}));
    for (const auto& process : sim.handheld().processes()) {
        EXPECT_TRUE(process->ended());
        EXPECT_EQ(process->exitCode(), 0u);
    }
    // The press-release root exists, so a program can take a key over.
    EXPECT_TRUE(registry().keyExists(RegistryRoot::kCurrentUser, kPressReleaseRootPath));
}

// Hears the keys as a key driver outside the simulation does.
class OutsideKeys final : public OutsideKeyDriver {
public:
    // The register value passed here is the one after the change, so a release reports the key
    // that is still held, if there is one.
    void keyChanged(std::uint32_t key, bool down, std::uint32_t registerValue) override {
        changes.push_back({key, down, registerValue});
    }
    struct Change {
        std::uint32_t key;
        bool down;
        std::uint32_t registerValue;
        friend bool operator==(const Change&, const Change&) = default;
    };
    std::vector<Change> changes;
};

TEST_F(KeyboardDriverTest, OutsideDriverTakesThePressesAndStartsNothingHere) {
    // This binding would start the probe if no driver were attached, so an empty process list
    // shows that the driver took the press.
    bind(0, kProbePath, u"");
    OutsideKeys outside;
    keys().attachOutsideDriver(&outside);
    ASSERT_TRUE(keys().hold(0, millis(100)));
    ASSERT_TRUE(keys().press(2));
    ASSERT_TRUE(keys().release(2));
    sim.runFor(seconds(1));
    EXPECT_TRUE(programsStarted().empty());
    ASSERT_EQ(keys().presses().size(), 2u);
    EXPECT_EQ(keys().presses()[0].outcome, KeyPressOutcome::HandedOutside);
    // Key 2 goes up while key 0 is still held, so the register falls back to 0. The timed release
    // of key 0 at 100 ms then leaves no key.
    EXPECT_EQ(outside.changes, (std::vector<OutsideKeys::Change>{
                                   {0, true, 0}, {2, true, 2}, {2, false, 0}, {0, false, kNoKeyHeld}}));

    // Passing null detaches the driver. The same press then starts the probe, and the driver's
    // list stays at four changes.
    keys().attachOutsideDriver(nullptr);
    ASSERT_TRUE(keys().hold(0, millis(100)));
    sim.runFor(seconds(1));
    EXPECT_EQ(programsStarted(), (std::vector<std::string>{"probe"}));
    EXPECT_EQ(outside.changes.size(), 4u);
}

// The handheld losing its power lets go of every key; an outside driver hears each one go up,
// the oldest first, so its copy of the register ends where the handheld's does instead of
// showing a key held for good.
TEST_F(KeyboardDriverTest, PowerLossTellsTheOutsideDriverOfEveryKeyGoingUp) {
    OutsideKeys outside;
    keys().attachOutsideDriver(&outside);
    ASSERT_TRUE(keys().press(0));
    ASSERT_TRUE(keys().hold(2, seconds(5)));
    // Drops the two key-down changes, so the comparison below covers just the releases.
    outside.changes.clear();
    keys().releaseAll();
    // Key 0 was pressed first and goes up first. Key 2 is still held at that moment, so the first
    // change reports 2 and the second reports no key.
    EXPECT_EQ(outside.changes, (std::vector<OutsideKeys::Change>{{0, false, 2},
                                                                 {2, false, kNoKeyHeld}}));
    EXPECT_EQ(keys().buttonRegister().value(), kNoKeyHeld);
    // The hold's release is gone with the power.
    sim.runFor(seconds(10));
    EXPECT_EQ(outside.changes.size(), 2u);
    // The driver is a local and is destroyed before the fixture's simulation, so it is detached
    // while it still exists.
    keys().attachOutsideDriver(nullptr);
}

}  // namespace
}  // namespace sim::hw
