// LastUser.cfg is a file anyone can copy to the handheld: Codewick must start from whatever
// bytes it holds (or refuse a short file with its message), send every value to the engine and
// scan with them, without a fault.
//
// The input is the file. Codewick starts up on a simulated handheld, as at power-on, reads the
// file, applies every setting to the engine, then runs one scan of a barcode in front of it.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "codewick/settings/settings_record.h"
#include "codewick/shell/codewick_app.h"
#include "fuzz/support/handheld_program.h"
#include "kit/kit_simulation.h"
#include "sim/fs/memory_file_system.h"
#include "sim/hw/engine/scan_engine.h"

namespace {

struct Input {
    std::size_t size = 0;
    bool finished = false;
};
Input* gInput = nullptr;

std::uint32_t codewickProgram(platform::System& system) {
    Input& input = *gInput;
    auto app = std::make_unique<codewick::shell::CodewickApp>(system);
    const bool started = app->startUp();
    if (started && input.size < codewick::settings::kSettingsRecordSize) {
        std::abort();  // a short file must be refused
    }
    if (started) {
        platform::Kernel& kernel = system.kernel();
        kernel.enterCriticalSection(app->engineLock().section);
        app->scanRoutine().ScanCycle();
        kernel.leaveCriticalSection(app->engineLock().section);
    }
    app->pod().PowerDownBarcodePod();
    input.finished = true;
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kit::KitSimulation simulation;
    auto& files = static_cast<sim::fs::MemoryFileSystem&>(simulation.handheld().files());
    files.writeFile(u"\\Program Files\\Codewick\\LastUser.cfg", std::span(data, size));
    static constexpr std::uint8_t kBarcode[] = {'A', 'b', '1', '-', '9'};
    simulation.handheld().scanEngine()->presentBarcode(0x03, kBarcode);
    Input input{size};
    gInput = &input;
    const bool ran = talvik::fuzz::runOnHandheld(simulation, "fuzz-settings", &codewickProgram,
                                                 sim::kernel::seconds(3600));
    gInput = nullptr;
    if (!ran || !input.finished) {
        std::abort();  // a hang, a crash or a deadlock
    }
    return 0;
}
