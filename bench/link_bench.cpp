// One SendPacket_3 of a 9-byte parameter packet at 115200 baud, as every setting change does:
// the host's real CPU time per send, the send's virtual duration against the floor its fixed
// waits and the wire impose, and the heap allocations a send makes (all, and the program's).
//
// The benchmark loop runs inside a program on the simulated handheld (a send must run on a
// simulated thread); the main thread only drives the simulation meanwhile, so the process CPU
// time per iteration is the cost of one send, simulation included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "bench/support/allocation_counter.h"
#include "codewick/engine/barcode_pod.h"
#include "codewick/engine/engine_link.h"
#include "codewick/engine/engine_lock.h"
#include "codewick/engine/engine_wake.h"
#include "codewick/engine/param_packets.h"
#include "kit/kit_simulation.h"
#include "sim/fs/memory_file_system.h"
#include "sim/hw/engine/scan_engine.h"
#include "sim/machines/program_image.h"

namespace {

using codewick::engine::LinkError;
using sim::kernel::Micros;

constexpr std::uint32_t kRate = 115200;
constexpr std::uint64_t kRequestBytes = 9;  // a one-byte parameter packet
constexpr std::uint64_t kReplyBytes = 6;    // CMD_ACK
constexpr int kWarmUpSends = 20;

// A run of bytes sent back to back is on the wire until its last byte has arrived, on the
// clock's whole microseconds: ceil(bytes x 10 bits x 1e6 / rate).
double wireMicros(std::size_t bytes) {
    return std::ceil(static_cast<double>(bytes) * 10.0 * 1e6 / kRate);
}

class SilentUserInterface final : public codewick::engine::PodUserInterface {
public:
    void showMessage(const char16_t*) override {}
    void hidePowerOnBox() override {}
    void stopRunning() override {}
    void closeWedgeWindow() override {}
};

struct BenchRun {
    benchmark::State* state = nullptr;
    sim::machines::Simulation* sim = nullptr;
    std::uint64_t sends = 0;
    std::uint64_t failures = 0;
    std::uint64_t allocations = 0;
    std::uint64_t programAllocations = 0;
    Micros virtualTime = 0;
};
BenchRun* gRun = nullptr;

// Opens the pod, brings host and engine to 115200 baud as the link's initialisation does, then
// sends the same parameter packet once per benchmark iteration.
std::uint32_t sendingProgram(platform::System& system) {
    BenchRun& run = *gRun;
    SilentUserInterface ui;
    codewick::engine::EngineWake wake(system, ui);
    codewick::engine::EngineLink link(system, wake);
    codewick::engine::EngineLock lock;
    codewick::engine::BarcodePod pod(system, link, ui, lock);
    if (!pod.OpenBarcodePod()) {
        run.state->SkipWithError("the pod did not open");
        return 1;
    }
    codewick::engine::fillOneByteParam(link.oneByteParam(), 0x9C, 0x0B);
    link.SendPacket_3(link.oneByteParam().bytes, true);
    platform::Dcb dcb;
    system.serial().getCommState(link.portHandle(), &dcb);
    dcb.baudRate = kRate;
    system.serial().setCommState(link.portHandle(), dcb);

    // Scan time 2 s: a harmless parameter for the engine to keep.
    codewick::engine::fillOneByteParam(link.oneByteParam(), 0x88, 0x14);
    const auto send = [&] { return link.SendPacket_3(link.oneByteParam().bytes, true); };
    for (int i = 0; i < kWarmUpSends; ++i) {
        if (send() != LinkError::Ok) {
            run.state->SkipWithError("the engine did not take the warm-up sends");
            return 1;
        }
    }
    sim::machines::Machine& handheld = run.sim->handheld();
    sim::kernel::Scheduler& scheduler = run.sim->scheduler();
    for (auto _ : *run.state) {
        // The simulation's own records keep their capacity when cleared, so they do not
        // allocate while the send is measured.
        handheld.podLines()->clearLog();
        handheld.serialLine()->trace().clear();
        const Micros begin = scheduler.now();
        const std::uint64_t allocationsBefore = talvik::bench::allocationCount();
        const std::uint64_t programBefore = talvik::bench::programAllocationCount();
        const LinkError result = send();
        run.allocations += talvik::bench::allocationCount() - allocationsBefore;
        run.programAllocations += talvik::bench::programAllocationCount() - programBefore;
        run.virtualTime += scheduler.now() - begin;
        run.failures += result == LinkError::Ok ? 0 : 1;
        ++run.sends;
    }
    pod.PowerDownBarcodePod();
    return 0;
}

void BM_SendPacket3(benchmark::State& state) {
    kit::KitSimulation sim;
    sim.programs().add({"link-bench", &sendingProgram, true});
    static_cast<sim::fs::MemoryFileSystem&>(sim.handheld().files())
        .writeFile(u"\\Windows\\LinkBench.exe", sim::machines::makeProgramImage("link-bench"));
    BenchRun run{.state = &state, .sim = &sim};
    gRun = &run;
    if (!sim.handheld().startProcess(u"\\Windows\\LinkBench.exe", u"")) {
        state.SkipWithError("the benchmark's program did not start");
        gRun = nullptr;
        return;
    }
    sim.runUntilIdle(sim::kernel::seconds(24 * 3600));
    gRun = nullptr;

    const double sends = run.sends == 0 ? 1.0 : static_cast<double>(run.sends);
    // The waits the link fixes and the request's wire time; the engine answers 1 ms after the
    // request's last byte, so its CMD_ACK is on the wire within the 10 ms before RTS drops.
    const double floorMicros = 10'000 + wireMicros(kRequestBytes) + 10'000;
    state.counters["virtual_us"] = static_cast<double>(run.virtualTime) / sends;
    state.counters["floor_us"] = floorMicros;
    state.counters["wire_sum_floor_us"] =
        10'000 + wireMicros(kRequestBytes) + wireMicros(kReplyBytes) + 10'000;
    state.counters["allocs/send"] = static_cast<double>(run.allocations) / sends;
    state.counters["program_allocs/send"] = static_cast<double>(run.programAllocations) / sends;
    state.counters["failures"] = static_cast<double>(run.failures);
}
BENCHMARK(BM_SendPacket3)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
