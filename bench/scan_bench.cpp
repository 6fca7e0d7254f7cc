// What a scan costs: from the press of the scan button to the last key typed, in virtual time
// against the floor the protocol puts under it for the same barcode; the host's CPU time per
// scan; the heap allocations of one scan cycle, and how many of them are the program's own;
// the scan thread's wake-ups while no key is pressed; and the rate at which an 8000-byte
// barcode's keys are injected.
//
// Codewick runs whole on the simulated handheld, without windows, after its start-up. The engine
// is kept awake, so no scan starts with a wake of the engine.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/support/allocation_counter.h"
#include "bench/support/barcode_data.h"
#include "bench/support/host_thread_execution.h"
#include "codewick/scanning/keystroke_output.h"
#include "codewick/shell/codewick_app.h"
#include "kit/kit_programs.h"
#include "kit/kit_simulation.h"
#include "sim/fs/memory_file_system.h"
#include "sim/kernel/fiber_execution.h"
#include "sim/machines/program_image.h"

namespace {

using sim::kernel::Micros;
using sim::kernel::millis;
using sim::kernel::seconds;
namespace shell = codewick::shell;

constexpr double kRate = 115200;
constexpr std::uint8_t kCode128 = 0x03;
constexpr std::size_t kPieceData = 250;  // the engine's DECODE_DATA pieces
constexpr std::size_t kFixedPacket = 6;
constexpr std::size_t kDecodeOverhead = 7;  // L, opcode, source, status, code type, checksum

// A run of bytes sent back to back is on the wire until its last byte has arrived, on the
// clock's whole microseconds: ceil(bytes x 10 bits x 1e6 / rate).
double wireMicros(std::size_t bytes) {
    return std::ceil(static_cast<double>(bytes) * 10.0 * 1e6 / kRate);
}

// The protocol's floor from the press to the last key for `typed` bytes (data and suffix): the
// first CTS check, START_DECODE on the wire, every DECODE_DATA piece on the wire, and for each
// piece the host's CMD_ACK with its CTS check and RTS hold before the keys go out. The engine's
// own answer and decode times are counted apart.
double floorMicros(std::size_t typed) {
    const std::size_t pieces = (typed + kPieceData - 1) / kPieceData;
    double floor = 10'000 + wireMicros(kFixedPacket);
    for (std::size_t i = 0; i < pieces; ++i) {
        const std::size_t data = i + 1 < pieces ? kPieceData : typed - i * kPieceData;
        floor += wireMicros(data + kDecodeOverhead) + 10'000 + wireMicros(kFixedPacket) + 10'000;
    }
    return floor;
}
// The engine's own time: its answer to START_DECODE 1 ms after the last byte and its decode
// 50 ms after that (the host's RTS hold after START_DECODE lies within them), and for each
// further piece the 1 ms it waits after the host's RTS has dropped.
double engineMicros(std::size_t typed) {
    const std::size_t pieces = (typed + kPieceData - 1) / kPieceData;
    return 1'000 + 50'000 + static_cast<double>(pieces - 1) * 1'000;
}

struct BenchRun {
    sim::machines::Simulation* sim = nullptr;
    shell::CodewickApp* app = nullptr;
    benchmark::State* state = nullptr;
    std::size_t length = 0;
    std::uint64_t cycles = 0;
    std::uint64_t allocations = 0;
    std::uint64_t programAllocations = 0;
    std::uint64_t events = 0;
};
BenchRun* gRun = nullptr;

// Codewick as the handheld runs it, the application object left where the driver can see it.
std::uint32_t codewickProgram(platform::System& system) {
    auto app = std::make_unique<shell::CodewickApp>(system);
    gRun->app = app.get();
    const std::uint32_t code = app->run();
    gRun->app = nullptr;
    return code;
}

void install(sim::machines::Simulation& sim, const char* id, platform::ProgramEntry entry,
             const char16_t* path) {
    sim.programs().add({id, entry, true});
    static_cast<sim::fs::MemoryFileSystem&>(sim.handheld().files())
        .writeFile(path, sim::machines::makeProgramImage(id));
}

void keepEngineAwake(sim::machines::Simulation& sim) {
    sim.handheld().scanEngine()->options().idleTime = sim::kernel::kNever;
}

void present(sim::machines::Simulation& sim, const std::string& data) {
    sim.handheld().scanEngine()->presentBarcode(
        kCode128, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

// The records of the simulation keep their capacity when cleared, so they do not allocate
// while a scan is measured.
void clearRecords(sim::machines::Simulation& sim) {
    sim.handheld().keyboardLog().clear();
    sim.handheld().notes()->clear();
    sim.handheld().serialLine()->trace().clear();
    sim.handheld().debugLog().clear();
    sim.handheld().windows().beeps().clear();
}

// Fibers' stacks mapped so far; 0 when the simulation's threads are not fibers.
std::size_t stacksMapped(sim::machines::Simulation& sim) {
    const auto* fibers = dynamic_cast<sim::kernel::FiberExecution*>(&sim.scheduler().execution());
    return fibers != nullptr ? fibers->stacksMapped() : 0;
}

// One press of the scan button per iteration: the keyboard driver starts Pressling, the scan
// thread scans, the keys go to the notes application. The host time of a press is the
// iteration's real time: everything from the press to the last key, Pressling's start and end
// included; it excludes Codewick's start-up and the first press's growth of the records.
void scanPress(benchmark::State& state, sim::machines::SimulationOptions options) {
    kit::KitSimulation sim(options);
    BenchRun run{.sim = &sim, .state = &state, .length = static_cast<std::size_t>(state.range(0))};
    gRun = &run;
    install(sim, "scan-bench-codewick", &codewickProgram, u"\\Windows\\ScanBench.exe");
    keepEngineAwake(sim);
    if (!sim.handheld().startProcess(u"\\Windows\\ScanBench.exe", u"")) {
        state.SkipWithError("the benchmark's program did not start");
        gRun = nullptr;
        return;
    }
    sim.runUntilIdle(seconds(60));
    const std::string data = talvik::bench::mixedBarcode(run.length);
    present(sim, data);
    // One press first, so the pool has every stack a press needs.
    sim.handheld().keys()->hold(0, millis(50));
    sim.runUntilIdle(seconds(600));
    const std::size_t stacksBefore = stacksMapped(sim);
    Micros virtualTime = 0;
    for (auto _ : state) {
        clearRecords(sim);
        const Micros pressed = sim.scheduler().now();
        const std::uint64_t before = talvik::bench::programAllocationCount();
        sim.handheld().keys()->hold(0, millis(50));
        sim.runUntilIdle(seconds(600));
        run.programAllocations += talvik::bench::programAllocationCount() - before;
        const auto& keys = sim.handheld().keyboardLog().events();
        if (keys.empty() || sim.handheld().notes()->typedText().size() != run.length + 1) {
            state.SkipWithError("the scan did not type the barcode");
            break;
        }
        virtualTime += keys.back().time - pressed;
        ++run.cycles;
    }
    if (gRun->app != nullptr) {
        kit::requestCodewickExit(sim.handheld());
        sim.runUntilIdle(seconds(600));
    }
    const std::size_t stacksAfter = stacksMapped(sim);
    gRun = nullptr;
    const double cycles = run.cycles == 0 ? 1.0 : static_cast<double>(run.cycles);
    state.counters["virtual_us"] = static_cast<double>(virtualTime) / cycles;
    state.counters["floor_us"] = floorMicros(run.length + 1);
    state.counters["engine_us"] = engineMicros(run.length + 1);
    // Pressling starts anew for every press, so its start-up is in these.
    state.counters["program_allocs/press"] = static_cast<double>(run.programAllocations) / cycles;
    state.counters["stacks_mapped/press"] =
        static_cast<double>(stacksAfter - stacksBefore) / cycles;
}

void BM_ScanPress(benchmark::State& state) { scanPress(state, {}); }
BENCHMARK(BM_ScanPress)
    ->Arg(6)
    ->Arg(8000)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The same presses with a host thread behind every simulated thread, handing a baton: the
// kernel before the fibers (bench/support/host_thread_execution.h), for the side-by-side figure.
void BM_ScanPressHostThreads(benchmark::State& state) {
    scanPress(state, {.scheduler = {.execution = &talvik::bench::HostThreadExecution::make}});
}
BENCHMARK(BM_ScanPressHostThreads)
    ->Arg(6)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Scan cycles run directly by a program after Codewick's start-up, one per iteration.
std::uint32_t cycleProgram(platform::System& system) {
    BenchRun& run = *gRun;
    auto app = std::make_unique<shell::CodewickApp>(system);
    if (!app->startUp()) {
        run.state->SkipWithError("Codewick did not start");
        return 1;
    }
    platform::Kernel& kernel = system.kernel();
    const auto cycle = [&] {
        kernel.enterCriticalSection(app->engineLock().section);
        const auto code = app->scanRoutine().ScanCycle();
        kernel.leaveCriticalSection(app->engineLock().section);
        return code;
    };
    // Until every record of the simulation has grown to what a scan needs.
    for (int i = 0; i < 20; ++i) {
        clearRecords(*run.sim);
        cycle();
    }
    for (auto _ : *run.state) {
        clearRecords(*run.sim);
        const std::uint64_t before = talvik::bench::allocationCount();
        const std::uint64_t programBefore = talvik::bench::programAllocationCount();
        const auto code = cycle();
        run.allocations += talvik::bench::allocationCount() - before;
        run.programAllocations += talvik::bench::programAllocationCount() - programBefore;
        if (code != codewick::engine::LinkError::Ok) {
            run.state->SkipWithError("the scan failed");
            break;
        }
        ++run.cycles;
    }
    app->pod().PowerDownBarcodePod();
    return 0;
}

void BM_ScanCycleAllocations(benchmark::State& state) {
    kit::KitSimulation sim;
    BenchRun run{.sim = &sim, .state = &state};
    gRun = &run;
    install(sim, "scan-bench-cycles", &cycleProgram, u"\\Windows\\ScanCycles.exe");
    keepEngineAwake(sim);
    present(sim, talvik::bench::mixedBarcode(static_cast<std::size_t>(state.range(0))));
    if (!sim.handheld().startProcess(u"\\Windows\\ScanCycles.exe", u"")) {
        state.SkipWithError("the benchmark's program did not start");
        gRun = nullptr;
        return;
    }
    // A scan with its picture takes 1.6 s of virtual time; let the loop have as many as it wants.
    sim.runUntilIdle(seconds(1000LL * 24 * 3600));
    gRun = nullptr;
    const double cycles = run.cycles == 0 ? 1.0 : static_cast<double>(run.cycles);
    state.counters["allocs/cycle"] = static_cast<double>(run.allocations) / cycles;
    state.counters["program_allocs/cycle"] = static_cast<double>(run.programAllocations) / cycles;
}
BENCHMARK(BM_ScanCycleAllocations)
    ->Arg(6)
    ->Arg(8000)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// A minute of virtual time per iteration with Codewick running and no key pressed.
void BM_IdleScanThread(benchmark::State& state) {
    kit::KitSimulation sim;
    BenchRun run{.sim = &sim, .state = &state};
    gRun = &run;
    install(sim, "scan-bench-codewick", &codewickProgram, u"\\Windows\\ScanBench.exe");
    if (!sim.handheld().startProcess(u"\\Windows\\ScanBench.exe", u"")) {
        state.SkipWithError("the benchmark's program did not start");
        gRun = nullptr;
        return;
    }
    sim.runUntilIdle(seconds(60));
    const std::uint32_t before = run.app != nullptr ? run.app->scanThread().wakeUps() : 0;
    std::uint64_t minutes = 0;
    for (auto _ : state) {
        sim.runFor(seconds(60));
        ++minutes;
    }
    const std::uint32_t after = run.app != nullptr ? run.app->scanThread().wakeUps() : 0;
    kit::requestCodewickExit(sim.handheld());
    sim.runUntilIdle(seconds(600));
    gRun = nullptr;
    state.counters["wakeups/virtual_min"] =
        static_cast<double>(after - before) / static_cast<double>(minutes == 0 ? 1 : minutes);
}
BENCHMARK(BM_IdleScanThread)->Iterations(10)->Unit(benchmark::kMicrosecond);

// The keys of an 8000-byte barcode injected into the handheld's keyboard input, per iteration.
std::uint32_t typingProgram(platform::System& system) {
    BenchRun& run = *gRun;
    codewick::scanning::KeystrokeOutput keys(system.keyboard());
    const std::string data = talvik::bench::mixedBarcode(8000);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    for (auto _ : *run.state) {
        clearRecords(*run.sim);
        keys.TypeData(bytes, data.size());
        run.events += run.sim->handheld().keyboardLog().events().size();
    }
    return 0;
}

void BM_TypeData8000(benchmark::State& state) {
    kit::KitSimulation sim;
    BenchRun run{.sim = &sim, .state = &state};
    gRun = &run;
    install(sim, "scan-bench-typing", &typingProgram, u"\\Windows\\Typing.exe");
    if (!sim.handheld().startProcess(u"\\Windows\\Typing.exe", u"")) {
        state.SkipWithError("the benchmark's program did not start");
        gRun = nullptr;
        return;
    }
    sim.runUntilIdle(seconds(3600));
    gRun = nullptr;
    state.counters["key_events/s"] =
        benchmark::Counter(static_cast<double>(run.events), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TypeData8000)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
