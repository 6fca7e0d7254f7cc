// The handheld shell's start menu: a tap on the start flag opens it over the screen with a row
// for each shortcut in the start menu folder; a tap on a row starts its program and closes the
// menu, a tap anywhere else only closes it; the operator starts a program from it by name.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sim/fs/memory_file_system.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "sim/machines/shortcut_file.h"
#include "sim/machines/simulation.h"
#include "sim/ui/driver/operator.h"
#include "sim/ui/shell_painter.h"
#include "sim/ui/theme.h"

namespace sim::ui {
namespace {

std::uint32_t menuProgramEndsAtOnce(platform::System&) { return 0; }

class StartMenuTest : public ::testing::Test {
protected:
    StartMenuTest() {
        sim.programs().add({"probe", &menuProgramEndsAtOnce, false});
        files().writeFile(u"\\Windows\\Probe.exe", machines::makeProgramImage("probe"));
        shortcut(u"Probe", u"\\Windows\\Probe.exe");
        shortcut(u"Gone", u"\\Windows\\Gone.exe");
        // Neither a shortcut by its name nor by its bytes: left out.
        files().writeFile(u"\\Windows\\Start Menu\\Programs\\readme.txt", "40#\"\\Windows\\Probe.exe\"");
        files().writeFile(u"\\Windows\\Start Menu\\Programs\\Broken.lnk", "no shortcut");
    }

    machines::Machine& handheld() { return sim.handheld(); }
    fs::MemoryFileSystem& files() { return static_cast<fs::MemoryFileSystem&>(handheld().files()); }
    void shortcut(std::u16string_view name, std::u16string_view target) {
        files().writeFile(std::u16string(machines::kStartMenuFolder) + u"\\" + std::u16string(name) +
                              u".lnk",
                          machines::makeShortcut(target));
    }
    StartMenu& menu() { return handheld().windows().shell().startMenu(); }
    std::size_t probesStarted() {
        std::size_t count = 0;
        for (const auto& process : handheld().processes()) {
            count += process->program().id == "probe" ? 1 : 0;
        }
        return count;
    }
    platform::Point centre(platform::Rect r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    void tap(platform::Point p) { ASSERT_TRUE(person.tapAt(p.x, p.y)); }

    machines::Simulation sim;
    Operator person{sim.handheld()};
};

TEST_F(StartMenuTest, ListsTheShortcutsByNameInTheFolderOrder) {
    EXPECT_EQ(person.startMenuNames(), (std::vector<std::u16string>{u"Gone", u"Probe"}));
    EXPECT_FALSE(menu().isOpen());
    // A program installed later shows at the next open.
    shortcut(u"Another", u"\\Windows\\Probe.exe");
    EXPECT_EQ(person.startMenuNames(),
              (std::vector<std::u16string>{u"Another", u"Gone", u"Probe"}));
}

TEST_F(StartMenuTest, TheFlagOpensTheMenuOverTheScreenAndARowStartsItsProgram) {
    const gdi::Surface before = handheld().windows().composer().screen();
    tap(centre(ShellPainter(handheld().windows()).startFlagRect()));
    ASSERT_TRUE(menu().isOpen());
    // The menu's rows show on the desktop's black.
    const platform::Rect panel = menu().panel();
    EXPECT_EQ(before.pixel(panel.left + 4, panel.bottom - 4), kHandheldTheme.desktop);
    EXPECT_EQ(handheld().windows().composer().screen().pixel(panel.left + 4, panel.bottom - 4),
              kHandheldTheme.window);
    EXPECT_EQ(panel.top, handheld().windows().shell().taskBarRect().bottom);

    tap(centre(menu().row(*menu().find(u"probe"))));
    EXPECT_FALSE(menu().isOpen());
    EXPECT_EQ(probesStarted(), 1u);
    EXPECT_EQ(handheld().windows().composer().screen().pixel(panel.left + 4, panel.bottom - 4),
              kHandheldTheme.desktop);
}

TEST_F(StartMenuTest, ATapOffTheMenuOnlyClosesIt) {
    ASSERT_TRUE(person.openStartMenu());
    const platform::Rect panel = menu().panel();
    tap({panel.right + 10, panel.bottom + 10});
    EXPECT_FALSE(menu().isOpen());
    EXPECT_EQ(probesStarted(), 0u);
}

TEST_F(StartMenuTest, OperatorStartsByNameAndSaysWhatFails) {
    EXPECT_TRUE(person.startFromMenu(u"Probe"));
    EXPECT_EQ(probesStarted(), 1u);
    const OperatorResult missing = person.startFromMenu(u"Nothing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "the start menu has no \"Nothing\"");
    const OperatorResult gone = person.startFromMenu(u"Gone");
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error(), "\"Gone\" does not start (error 2)");
    EXPECT_FALSE(menu().isOpen());
    // The PC's shell has no such menu.
    EXPECT_FALSE(Operator(sim.pc()).openStartMenu());
}

TEST_F(StartMenuTest, NothingStartsFromTheMenuWhileTheHandheldIsOff) {
    handheld().powerOff();
    const OperatorResult off = person.startFromMenu(u"Probe");
    ASSERT_FALSE(off);
    EXPECT_EQ(off.error(), "\"Probe\" does not start (error 21)");
}

}  // namespace
}  // namespace sim::ui
