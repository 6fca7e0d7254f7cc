// What a setting change and a full apply cost: the host's CPU time of one changeSetting, the
// virtual duration of each against the floor its waits and the wire impose, and the heap
// allocations of each: all of them, and the programs' own (the settings and engine code).
//
// Each benchmark's loop runs inside Codewick's objects on the simulated handheld, after the
// link has been initialised to 115200 baud as at every start.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "bench/support/allocation_counter.h"
#include "codewick/engine/barcode_pod.h"
#include "codewick/engine/engine_commands.h"
#include "codewick/engine/engine_link.h"
#include "codewick/engine/engine_lock.h"
#include "codewick/engine/engine_wake.h"
#include "codewick/engine/link_initialization.h"
#include "codewick/settings/settings_applier.h"
#include "codewick/settings/settings_streams.h"
#include "kit/kit_simulation.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/program_image.h"

namespace {

using sim::kernel::Micros;
namespace settings = codewick::settings;
namespace engine = codewick::engine;

constexpr double kRate = 115200;

// A run of bytes sent back to back is on the wire until its last byte has arrived, on the
// clock's whole microseconds: ceil(bytes x 10 bits x 1e6 / rate).
double wireMicros(std::size_t bytes) {
    return std::ceil(static_cast<double>(bytes) * 10.0 * 1e6 / kRate);
}

class Silent final : public engine::PodUserInterface,
                     public settings::SettingsFeedback,
                     public settings::ApplyProgress {
public:
    void showMessage(const char16_t*) override {}
    void hidePowerOnBox() override {}
    void stopRunning() override {}
    void closeWedgeWindow() override {}
    void showStatus(platform::Hwnd, const char16_t*) override {}
    void warningBeep() override {}
    bool mayTakeForeground() override { return true; }
    void stepIt() override {}
    void bringBoxToForeground() override {}
};

struct Codewick {
    Codewick(platform::System& system, Silent& silent)
        : wake(system, silent),
          link(system, wake),
          pod(system, link, silent, lock),
          commands(system, link),
          files(system),
          applier(system, record, files, commands, lock, silent) {
        files.buildPaths();
        for (std::size_t i = 0; i < settings::kSettingsRecordSize; ++i) {
            record.bytes[i] = static_cast<std::uint8_t>(settings::kFields[i].low);
        }
    }
    engine::EngineWake wake;
    engine::EngineLink link;
    engine::EngineLock lock;
    engine::BarcodePod pod;
    engine::EngineCommands commands;
    settings::SettingsRecord record;
    settings::SettingsFiles files;
    settings::SettingsApplier applier;
};

struct BenchRun {
    benchmark::State* state = nullptr;
    sim::machines::Simulation* sim = nullptr;
    void (*measure)(BenchRun&, Codewick&) = nullptr;
    std::uint64_t operations = 0;
    std::uint64_t allocations = 0;
    std::uint64_t programAllocations = 0;
    Micros virtualTime = 0;
};
BenchRun* gRun = nullptr;

std::uint32_t benchProgram(platform::System& system) {
    BenchRun& run = *gRun;
    Silent silent;
    Codewick codewick(system, silent);
    if (!codewick.pod.OpenBarcodePod()) {
        run.state->SkipWithError("the pod did not open");
        return 1;
    }
    codewick.lock.create(system.kernel());
    if (!engine::InitializeBarcodeCommunications(system, codewick.commands, codewick.applier,
                                                 silent)) {
        run.state->SkipWithError("the link did not initialise");
        return 1;
    }
    run.measure(run, codewick);
    codewick.pod.PowerDownBarcodePod();
    return 0;
}

template <class Operation>
void measureEach(BenchRun& run, Operation operation) {
    sim::machines::Machine& handheld = run.sim->handheld();
    operation();  // warm up: buffers and traces reach their size
    for (auto _ : *run.state) {
        handheld.serialLine()->trace().clear();
        handheld.podLines()->clearLog();
        const Micros begin = run.sim->scheduler().now();
        const std::uint64_t before = talvik::bench::allocationCount();
        const std::uint64_t programBefore = talvik::bench::programAllocationCount();
        operation();
        run.allocations += talvik::bench::allocationCount() - before;
        run.programAllocations += talvik::bench::programAllocationCount() - programBefore;
        run.virtualTime += run.sim->scheduler().now() - begin;
        ++run.operations;
    }
}

void runBenchmark(benchmark::State& state, void (*measure)(BenchRun&, Codewick&)) {
    kit::KitSimulation sim;
    sim.programs().add({"settings-bench", &benchProgram, true});
    auto& files = static_cast<sim::fs::MemoryFileSystem&>(sim.handheld().files());
    files.writeFile(u"\\Windows\\SettingsBench.exe",
                    sim::machines::makeProgramImage("settings-bench"));
    files.createDirectory(u"\\Program Files\\Codewick");
    BenchRun run{.state = &state, .sim = &sim, .measure = measure};
    gRun = &run;
    if (!sim.handheld().startProcess(u"\\Windows\\SettingsBench.exe", u"")) {
        state.SkipWithError("the benchmark's program did not start");
        gRun = nullptr;
        return;
    }
    sim.runUntilIdle(sim::kernel::seconds(365 * 24 * 3600));
    gRun = nullptr;
    const double operations = run.operations == 0 ? 1.0 : static_cast<double>(run.operations);
    state.counters["virtual_ms"] = static_cast<double>(run.virtualTime) / operations / 1000.0;
    state.counters["allocs/op"] = static_cast<double>(run.allocations) / operations;
    state.counters["program_allocs/op"] = static_cast<double>(run.programAllocations) / operations;
}

void BM_ChangeSetting(benchmark::State& state) {
    runBenchmark(state, [](BenchRun& run, Codewick& c) {
        measureEach(run, [&] { c.applier.changeSetting(0x88, 30, platform::Hwnd{0x10}, true); });
    });
    // A one-byte parameter packet: 10 ms before the CTS check, its wire time, 10 ms before RTS
    // drops; the acknowledgement arrives within the last wait.
    state.counters["floor_ms"] = (20'000 + wireMicros(9)) / 1000.0;
}
BENCHMARK(BM_ChangeSetting)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_FullApply(benchmark::State& state) {
    runBenchmark(state, [](BenchRun& run, Codewick& c) {
        Silent silent;
        measureEach(run, [&] { c.applier.applyAllSettings(silent); });
    });
    // Each stream: 10 ms before the CTS check, its packet's wire time, 10 ms before RTS drops,
    // then the 100 ms pause.
    double floor = 0;
    settings::SettingsRecord record;
    settings::StreamBuffer buffer;
    for (std::size_t s = 0; s < settings::kStreamCount; ++s) {
        floor += 20'000 + wireMicros(settings::fillStream(s, record, buffer) + 7) + 100'000;
    }
    state.counters["floor_ms"] = floor / 1000.0;
}
BENCHMARK(BM_FullApply)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
