// The handheld's power: switched off, every program ends at once and what lived only in memory
// goes with it, while the registry, the files and the memory card stay; off, nothing starts;
// on again, the tick count starts afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/results.h"
#include "sim/fs/memory_file_system.h"
#include "sim/hw/keys/button_register.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "sim/machines/simulation.h"
#include "sim/ui/driver/operator.h"

namespace sim::machines {
namespace {

using kernel::seconds;

// Cuts and restores the handheld's power around a probe program and compares what is left. The
// fixture registers a single program whose entry point calls this variable, so a test chooses the
// program's behaviour by setting it before startProcess. Simulated time passes through runFor and
// runUntilIdle, which let a program reach its long sleep before the power goes. The machine's
// parts are then examined from outside, because no program survives to report on them.
std::function<std::uint32_t(platform::System&)> gPowerBody;
// Hands the body's result on as the exit code. The body must be set before a start, since calling
// an empty std::function throws.
std::uint32_t runPowerBody(platform::System& system) { return gPowerBody(system); }

constexpr char16_t kPowerProbe[] = u"\\Windows\\Probe.exe";

class MachinePowerTest : public ::testing::Test {
protected:
    MachinePowerTest() {
        // The last field marks the program as linked to the device platform library, which a body
        // that calls system.qxapi() needs.
        sim.programs().add({"probe", &runPowerBody, true});
        files().writeFile(kPowerProbe, makeProgramImage("probe"));
    }
    // Releases the body, which may refer to locals of the finished test.
    ~MachinePowerTest() override { gPowerBody = nullptr; }

    Machine& handheld() { return sim.handheld(); }
    fs::MemoryFileSystem& files() { return static_cast<fs::MemoryFileSystem&>(handheld().files()); }

    Simulation sim;
};

TEST_F(MachinePowerTest, PowerOffEndsEveryProgramAndForgetsWhatLivedInMemory) {
    // A program that holds a named event, drives a pod line and never ends of its own accord.
    gPowerBody = [](platform::System& system) {
        system.kernel().createEvent(false, false, u"PresslingEvent");
        // Direction and level together make podLines() report 0x100 as driven high; power-off has
        // to clear both.
        system.qxapi().QXSetGPIODirection(0x100, 0x100);
        system.qxapi().QXSetGPIO(0x100, 0x100);
        // The unit is milliseconds, so this is 1000 seconds, far beyond the one second simulated
        // before the cut.
        system.kernel().sleep(1'000'000);
        return 0u;
    };
    // Two instances of the same image, so that the cut has to end more than one process. Both are
    // kept here to be questioned afterwards.
    const auto first = *handheld().startProcess(kPowerProbe, u"");
    const auto second = *handheld().startProcess(kPowerProbe, u"");
    sim.runFor(seconds(1));
    handheld().keyboardInput().inject({.virtualKey = 'A'});
    // The states are asserted before the cut, as finding them empty afterwards would prove nothing
    // if they had never been set.
    ASSERT_EQ(handheld().notes()->typedText(), "a");
    // No simulated time passes between this and powerOff, so the key is still held when the power
    // goes.
    handheld().keys()->hold(2, seconds(60));
    ASSERT_TRUE(handheld().names().findEvent(u"PresslingEvent"));
    ASSERT_EQ(handheld().podLines()->drivenHigh(), 0x100u);

    handheld().powerOff();

    EXPECT_FALSE(handheld().poweredOn());
    for (const auto& process : {first, second}) {
        EXPECT_TRUE(process->ended());
        EXPECT_TRUE(process->terminated());
        // The body would have returned 0, so this code tells a cut from an ordinary end.
        EXPECT_EQ(process->exitCode(), Machine::kPowerCutExitCode);
    }
    EXPECT_TRUE(handheld().running("probe").empty());
    EXPECT_FALSE(handheld().names().findEvent(u"PresslingEvent"));
    EXPECT_EQ(handheld().notes()->typedText(), "");
    EXPECT_FALSE(handheld().keys()->heldKey().has_value());
    EXPECT_EQ(handheld().keys()->buttonRegister().value(), hw::kNoKeyHeld);
    // The handheld drives nothing any more.
    EXPECT_EQ(handheld().podLines()->drivenHigh(), 0u);
    EXPECT_EQ(handheld().podLines()->directions(), 0u);
}

TEST_F(MachinePowerTest, RegistryFilesAndCardStayAcrossThePowerCut) {
    hw::MemoryCard& card = handheld().devices()->card;
    card.setReadOnly(true);
    gPowerBody = [](platform::System& system) {
        platform::RegKey key;
        std::uint32_t disposition = 0;
        system.registry().createKey(platform::kHKeyLocalMachine, u"Software\\Probe", &key,
                                    &disposition);
        const std::uint32_t one = 1;
        system.registry().setValue(key, u"Kept", platform::kRegDword,
                                   reinterpret_cast<const std::uint8_t*>(&one), sizeof one);
        system.registry().closeKey(key);
        // Keeps the program running until the cut, so the value has to survive without the program
        // ending in order.
        system.kernel().sleep(1'000'000);
        return 0u;
    };
    ASSERT_TRUE(handheld().startProcess(kPowerProbe, u""));
    sim.runFor(seconds(1));
    files().writeFile(u"\\My Documents\\note.txt", "kept");
    // Written straight to the card's file system, which the read-only switch set above does not
    // prevent.
    card.files().writeFile(u"\\update.txt", "staged");
    handheld().powerOff();
    handheld().powerOn();
    std::uint32_t attributes = 0;
    EXPECT_EQ(handheld().registry().getDword(registry::RegistryRoot::kLocalMachine,
                                             u"Software\\Probe", u"Kept"),
              1u);
    EXPECT_TRUE(files().exists(u"\\My Documents\\note.txt"));
    EXPECT_TRUE(card.present());
    EXPECT_TRUE(card.readOnly());
    // Goes through the mounted tree, so success shows that the card is reachable under \Storage
    // Card again and not only that it kept its file.
    EXPECT_EQ(handheld().mountedFiles().attributes(u"\\Storage Card\\update.txt", &attributes),
              platform::kErrorSuccess);
}

TEST_F(MachinePowerTest, NothingStartsWhileOffAndTheTickCountStartsAfreshAtPowerOn) {
    std::uint32_t ticks = 99;
    gPowerBody = [&](platform::System& system) {
        ticks = system.kernel().tickCount();
        return 0u;
    };
    sim.runFor(seconds(10));
    handheld().powerOff();
    const auto refused = handheld().startProcess(kPowerProbe, u"");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), platform::kErrorNotReady);
    // A key's shell binding starts nothing either.
    handheld().keys()->press(0);
    handheld().keys()->release(0);
    // The press is still recorded while the power is off, together with the error that its start
    // met.
    EXPECT_EQ(handheld().keys()->presses().back().error, platform::kErrorNotReady);
    sim.runFor(seconds(5));

    handheld().powerOn();
    sim.runFor(seconds(3));
    ASSERT_TRUE(handheld().startProcess(kPowerProbe, u""));
    sim.runUntilIdle(seconds(1));
    // The run lasts 10 s on, 5 s off and 3 s on again. The count is 3000 ms because it begins at
    // the latest power-on, not 18000 from the very start.
    EXPECT_EQ(ticks, 3000u);
}

TEST_F(MachinePowerTest, TheScreenIsDarkAndTakesNoTapWhileOff) {
    ui::ScreenComposer& composer = handheld().windows().composer();
    const platform::Rect bar = handheld().windows().shell().taskBarRect();
    const std::uint32_t taskBar = composer.screen().pixel(bar.left + 1, bar.top + 1);
    // A pixel that was 0 already could not tell a lit screen from a dark one.
    ASSERT_NE(taskBar, 0u);
    handheld().powerOff();
    const ui::gdi::Surface& dark = composer.screen();
    EXPECT_TRUE(std::all_of(dark.pixels().begin(), dark.pixels().end(),
                            [](std::uint32_t p) { return p == 0; }));
    // The start flag's tap opens no menu.
    EXPECT_TRUE(ui::Operator(handheld()).tapAt(bar.left + 10, bar.top + 10));
    // The tap itself was carried out, as tapAt reported, so a closed menu means that the machine
    // ignored it.
    EXPECT_FALSE(handheld().windows().shell().startMenu().isOpen());
    handheld().powerOn();
    EXPECT_EQ(composer.screen().pixel(bar.left + 1, bar.top + 1), taskBar);
}

TEST_F(MachinePowerTest, PowerOffTwiceAndOnTwiceChangeNothingMore) {
    sim.runFor(seconds(2));
    handheld().powerOn();  // on from the start: the boot time stays
    EXPECT_EQ(handheld().bootTime(), 0);
    handheld().powerOff();
    handheld().powerOff();
    EXPECT_FALSE(handheld().poweredOn());
    handheld().powerOn();
    // Two seconds have been simulated, so this is 2 s. The extra powerOn one second later would
    // move it to 3 s if it counted as a new start.
    const kernel::Micros booted = handheld().bootTime();
    sim.runFor(seconds(1));
    handheld().powerOn();
    EXPECT_EQ(handheld().bootTime(), booted);
    EXPECT_EQ(booted, seconds(2));
}

}  // namespace
}  // namespace sim::machines
