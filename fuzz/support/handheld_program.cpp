#include "fuzz/support/handheld_program.h"

#include <cstdlib>

#include "sim/fs/memory_file_system.h"
#include "sim/machines/program_image.h"
#include "sim/ui/driver/ui_actions.h"
#include "sim/ui/window_station.h"

namespace talvik::fuzz {

namespace {
constexpr int kMostMessageBoxes = 8;
}  // namespace

void startOnHandheld(sim::machines::Simulation& simulation, const char* id,
                     platform::ProgramEntry entry) {
    constexpr char16_t kPath[] = u"\\Windows\\Fuzz.exe";
    simulation.programs().add({id, entry, true});
    static_cast<sim::fs::MemoryFileSystem&>(simulation.handheld().files())
        .writeFile(kPath, sim::machines::makeProgramImage(id));
    if (!simulation.handheld().startProcess(kPath, u"")) {
        // The image was written just now: a start that fails is a fault of this harness.
        std::abort();
    }
}

bool runOnHandheld(sim::machines::Simulation& simulation, const char* id,
                   platform::ProgramEntry entry, sim::kernel::Micros limit) {
    startOnHandheld(simulation, id, entry);
    sim::kernel::RunResult run = simulation.runUntilIdle(limit);
    // A message box waits for a person: OK is pressed on each, as many as a run could show.
    sim::ui::WindowStation& windows = simulation.handheld().windows();
    for (int box = 0; box < kMostMessageBoxes && windows.messageBoxes().open() != nullptr &&
                      run.status == sim::kernel::RunStatus::Satisfied;
         ++box) {
        sim::ui::UiActions(windows).answerMessageBox(platform::kIdOk);
        run = simulation.runUntilIdle(limit);
    }
    return run.status == sim::kernel::RunStatus::Satisfied &&
           simulation.scheduler().crashes().empty();
}

}  // namespace talvik::fuzz
