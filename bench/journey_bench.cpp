// A whole journey's host cost: the handheld boots from its factory image, Codewick starts and
// brings the engine up, then 100 barcodes are scanned with the scan button, each press run until
// the simulation is idle again. The host's real time for the start-up and per scan, and the
// kernel's hand-overs per scan.
//
// Virtual time over real time is kept as a counter only: each scan's virtual time is mostly the
// engine's idle time-out of 5 s before it sleeps, which the scheduler skips in one step, so the
// ratio says how long the engine idles, not how fast the simulation runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>

#include "kit/factory_image.h"
#include "kit/kit_simulation.h"
#include "sim/hw/engine/scan_engine.h"
#include "sim/hw/keys/keyboard_driver.h"
#include "sim/hw/keys/notes_app.h"

namespace {

using sim::kernel::millis;
using sim::kernel::seconds;
using Clock = std::chrono::steady_clock;

constexpr int kScans = 100;
constexpr std::string_view kBarcode = "4006381333931";

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_StartUpAnd100Scans(benchmark::State& state) {
    double startUpSeconds = 0, scanSeconds = 0, virtualSeconds = 0, scanVirtualSeconds = 0;
    std::uint64_t scanHandOvers = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        kit::KitSimulation sim;
        sim::machines::Machine& handheld = sim.handheld();
        handheld.scanEngine()->presentBarcode(
            0x0B,
            std::span(reinterpret_cast<const std::uint8_t*>(kBarcode.data()), kBarcode.size()));
        if (!kit::bootHandheld(handheld)) {
            state.SkipWithError("Codewick did not start");
            return;
        }
        sim.runUntilIdle(seconds(120));
        startUpSeconds += since(start);
        const std::uint64_t handOversBefore = sim.scheduler().handOvers();
        const sim::kernel::Micros virtualBefore = sim.scheduler().now();
        const auto scansStart = Clock::now();
        for (int i = 0; i < kScans; ++i) {
            handheld.keys()->hold(0, millis(50));
            sim.runUntilIdle(seconds(60));
        }
        scanSeconds += since(scansStart);
        if (handheld.notes()->typedText().size() != kScans * (kBarcode.size() + 1)) {
            state.SkipWithError("the scans did not type every barcode");
            return;
        }
        virtualSeconds += static_cast<double>(sim.scheduler().now()) / 1e6;
        scanVirtualSeconds += static_cast<double>(sim.scheduler().now() - virtualBefore) / 1e6;
        scanHandOvers += sim.scheduler().handOvers() - handOversBefore;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["start-up_ms"] = startUpSeconds / runs * 1e3;
    state.counters["ms/scan"] = scanSeconds / (runs * kScans) * 1e3;
    state.counters["hand-overs/scan"] = static_cast<double>(scanHandOvers) / (runs * kScans);
    state.counters["virtual_s/scan"] = scanVirtualSeconds / (runs * kScans);
    state.counters["virtual_s/real_s"] = virtualSeconds / (startUpSeconds + scanSeconds);
}
BENCHMARK(BM_StartUpAnd100Scans)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
