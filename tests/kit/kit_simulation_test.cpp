// The kit on the simulated world: a bare simulation knows none of its programs, and the kit's
// simulation leaves the factory with every program, settings file and module the kit installs,
// each image naming a program the table can start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codewick/settings/settings_fields.h"
#include "desktop/desktop_program.h"
#include "infoquery/info_query_program.h"
#include "kit/desktop_installation.h"
#include "kit/factory_settings.h"
#include "kit/kit_programs.h"
#include "kit/kit_simulation.h"
#include "lock/lock_program.h"
#include "sim/fs/memory_file_system.h"
#include "sim/hw/devices/pod_lines.h"
#include "sim/machines/program_image.h"
#include "sim/machines/shell_applets.h"
#include "sim/machines/shortcut_file.h"

namespace kit {
namespace {

using sim::machines::Machine;

sim::fs::MemoryFileSystem& files(Machine& machine) {
    return static_cast<sim::fs::MemoryFileSystem&>(machine.files());
}

// The id the image at the path names, or "" when there is none.
std::string imageAt(Machine& machine, std::u16string_view path) {
    const auto bytes = files(machine).readFile(path);
    if (!bytes) {
        return "";
    }
    auto id = sim::machines::parseProgramImage(*bytes);
    return id ? *std::move(id) : "";
}

// An image that names a program the simulation's table can run.
void expectStartableImage(sim::machines::Simulation& simulation, Machine& machine,
                          std::u16string_view path, std::string_view id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(imageAt(machine, path), id);
    EXPECT_NE(simulation.programs().find(id), nullptr);
}

const KitProgram* const kEveryProgram[] = {&kCodewick, &kPressling, &kDesktop};

TEST(KitSimulationTest, BareSimulationHasItsOperatingSystemAndNoProgramOfTheKit) {
    sim::machines::Simulation bare;
    for (const KitProgram* program : kEveryProgram) {
        EXPECT_EQ(bare.programs().find(program->programId), nullptr) << program->word;
        EXPECT_FALSE(files(bare.handheld()).exists(program->imagePath)) << program->word;
        EXPECT_FALSE(files(bare.pc()).exists(program->imagePath)) << program->word;
    }
    EXPECT_FALSE(bare.handheld().podLines()->podFitted());
    // The shell's applets are the operating system's own.
    for (const sim::machines::ShellApplet& applet : sim::machines::kShellApplets) {
        expectStartableImage(bare, bare.handheld(), applet.path, applet.programId);
    }
}

TEST(KitSimulationTest, HandheldLeavesTheFactoryWithItsProgramsSettingsAndPod) {
    KitSimulation kit;
    for (const KitProgram& program : handheldPrograms()) {
        expectStartableImage(kit, kit.handheld(), program.imagePath, program.programId);
    }
    const FactorySettings record = factorySettingsRecord();
    const std::vector<std::uint8_t> expected(record.begin(), record.end());
    ASSERT_EQ(expected.size(), codewick::settings::kSettingsRecordSize);
    EXPECT_EQ(files(kit.handheld()).readFile(u"\\Program Files\\Codewick\\defaults.cfg"), expected);
    EXPECT_EQ(files(kit.handheld()).readFile(u"\\Program Files\\Codewick\\LastUser.cfg"), expected);
    EXPECT_TRUE(kit.handheld().podLines()->podFitted());
    // Codewick is in the start menu, so a person starts it again after its exit.
    const auto menu = sim::machines::startMenuPrograms(kit.handheld().files());
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].name, u"Codewick");
    EXPECT_EQ(menu[0].target, kCodewick.imagePath);
}

TEST(KitSimulationTest, PcHasTalvikDesktopWithTheFilesItStagesAndItsLanguageModules) {
    KitSimulation kit;
    Machine& pc = kit.pc();
    const std::u16string folder(desktop::kDesktopProgramFolder);
    expectStartableImage(kit, pc, kDesktop.imagePath, kDesktop.programId);
    // The device programs it copies to the handheld.
    expectStartableImage(kit, pc, folder + u"TalvikInfoQuery.exe", infoquery::kInfoQueryProgramId);
    expectStartableImage(kit, pc, folder + u"TalvikLock.exe", lock::kLockProgramId);
    for (const char16_t* name : {u"QXUpdate.txt", u"pic.HEX", u"Codewick.CAB"}) {
        EXPECT_TRUE(files(pc).exists(folder + name));
    }
    const auto osImage = files(pc).readFile(folder + u"NFCNAND.bin");
    ASSERT_TRUE(osImage.has_value());
    EXPECT_EQ(osImage->size(), kInstalledOsImageSize);
    EXPECT_NE(pc.findLibrary(u"OSStringENU.dll"), nullptr);
    EXPECT_NE(pc.findLibrary(u"OSStringDEU.dll"), nullptr);
}

}  // namespace
}  // namespace kit
