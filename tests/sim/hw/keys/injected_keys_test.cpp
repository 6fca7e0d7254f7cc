// Key events injected by programs: logged with their time and arguments, and delivered to the
// machine's focus, the notes application unless another target has it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard.h"
#include "tests/support/program_runner.h"
#include "tests/support/started_process.h"

namespace sim::hw {
namespace {

using kernel::millis;
using platform::kKeyEventKeyUp;
using platform::kKeyEventSilent;

// Checks what happens to key events that programs inject: they are logged on the machine that runs
// the program, and typed into whatever holds that machine's focus. The programs send events
// through the platform keyboard, and the tests then compare the log, the notes text or a recording
// focus. The constants here give the flags of a silent key going down and going up.
constexpr std::uint32_t kDown = kKeyEventSilent;
constexpr std::uint32_t kUp = kKeyEventKeyUp | kKeyEventSilent;

// Stands in for the notes as the focus and keeps the events in the order they arrive.
class RecordingFocus final : public KeyboardFocus {
public:
    void keyEvent(const KeyEvent& event) override { events.push_back(event); }
    std::vector<KeyEvent> events;
};

TEST(InjectedKeysTest, EventsAreLoggedWithTimeAndArgumentsAndTyped) {
    talvik::testing::ProgramRunner<machines::Simulation> runner;
    runner.run([](platform::System& system) {
        auto& keyboard = system.keyboard();
        // Moves the clock to 5 ms, which shows that events carry the time they were sent. The next
        // four share that time because nothing sleeps between them.
        system.kernel().sleep(5);
        keyboard.keybdEvent(0x10, 0, kDown, 0);
        keyboard.keybdEvent(0x42, 0x30, kDown, 77);
        keyboard.keybdEvent(0x42, 0x30, kUp, 77);
        keyboard.keybdEvent(0x10, 0, kUp, 0);
        system.kernel().sleep(10);
        keyboard.keybdEvent(0x31, 0, kDown, 0);
        keyboard.keybdEvent(0x31, 0, kUp, 0);
        return 0u;
    });
    machines::Machine& handheld = runner.sim.handheld();
    const std::vector<KeyEvent> expected = {
        {millis(5), 0x10, 0, kDown, 0},   {millis(5), 0x42, 0x30, kDown, 77},
        {millis(5), 0x42, 0x30, kUp, 77}, {millis(5), 0x10, 0, kUp, 0},
        {millis(15), 0x31, 0, kDown, 0},  {millis(15), 0x31, 0, kUp, 0},
    };
    EXPECT_EQ(handheld.keyboardLog().events(), expected);
    // The text form keeps the direction, the key and the flags, both in hex, and leaves out the
    // time, the scan code and the extra value. Silent alone prints as 4, and silent with key-up as
    // 6.
    EXPECT_EQ(handheld.keyboardLog().text(),
              "down 10 4\ndown 42 4\nup 42 6\nup 10 6\ndown 31 4\nup 31 6\n");
    // Key 0x42 arrives while 0x10 is down and gives a capital B; 0x31 comes after 0x10 went up and
    // gives a plain 1.
    EXPECT_EQ(handheld.notes()->typedText(), "B1");
    EXPECT_FALSE(handheld.notes()->shiftHeld());
}

TEST(InjectedKeysTest, LogShowsFlagsAsGivenInUpperCaseHex) {
    // The direction comes from the key-up bit, whose value is 2. The flags 0x1C do not contain it,
    // so that event reads as down even with other bits set.
    const KeyEvent cases[] = {
        {0, 0x0D, 0, 0, 0},
        {0, 0xDE, 0, platform::kKeyEventExtendedKey | kUp, 0},
        {0, 0x09, 0, 0x1C, 0},
    };
    const char* const lines[] = {"down 0D 0", "up DE 7", "down 09 1C"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(KeyLog::line(cases[i]), lines[i]);
    }
}

TEST(InjectedKeysTest, AnotherFocusTakesTheEventsFromTheNotes) {
    talvik::testing::ProgramRunner<machines::Simulation> runner;
    RecordingFocus focus;
    // The focus has to change before the program runs, since its events go to the target that is
    // set when they arrive.
    runner.sim.handheld().keyboardInput().setFocus(&focus);
    runner.run([](platform::System& system) {
        system.keyboard().keybdEvent(0x41, 0, kDown, 0);
        system.keyboard().keybdEvent(0x41, 0, kUp, 0);
        return 0u;
    });
    EXPECT_EQ(focus.events.size(), 2u);
    EXPECT_EQ(runner.sim.handheld().notes()->typedText(), "");
    // The log does not depend on the focus, so it still holds both events.
    EXPECT_EQ(runner.sim.handheld().keyboardLog().events().size(), 2u);
}

std::uint32_t typeOneKey(platform::System& system) {
    system.keyboard().keybdEvent(0x41, 0, kDown, 0);
    return 0;
}

TEST(InjectedKeysTest, ThePcHasNoNotesAndOnlyLogsItsEvents) {
    machines::Simulation sim;
    sim.programs().add({"typist", &typeOneKey});
    machines::Machine& pc = sim.pc();
    static_cast<fs::MemoryFileSystem&>(pc.files())
        .writeFile(u"\\Program Files\\Typist.exe", machines::makeProgramImage("typist"));
    ASSERT_NE(talvik::testing::started(pc.startProcess(u"\\Program Files\\Typist.exe", u"")),
              nullptr);
    sim.runUntilIdle(kernel::seconds(1));
    // With no notes and no hardware keys on this machine, the injected event has no default
    // target, but it still reaches the log.
    EXPECT_EQ(pc.notes(), nullptr);
    EXPECT_EQ(pc.keys(), nullptr);
    EXPECT_EQ(pc.keyboardLog().text(), "down 41 4\n");
    // Each machine keeps its own log, so typing on the PC leaves the handheld's empty.
    EXPECT_TRUE(sim.handheld().keyboardLog().events().empty());
}

}  // namespace
}  // namespace sim::hw
