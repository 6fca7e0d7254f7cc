// The simulation's own speed on a whole journey: the handheld boots from its factory image,
// Codewick starts and brings the engine up, then 100 barcodes are scanned with the scan button.
// Kernel hand-overs per real second, and virtual seconds simulated per real second.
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

constexpr int kScans = 100;
constexpr std::string_view kBarcode = "4006381333931";

void BM_StartUpAnd100Scans(benchmark::State& state) {
    double virtualSeconds = 0, realSeconds = 0;
    std::uint64_t handOvers = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        kit::KitSimulation sim;
        sim::machines::Machine& handheld = sim.handheld();
        handheld.scanEngine()->presentBarcode(
            0x0B,
            std::span(reinterpret_cast<const std::uint8_t*>(kBarcode.data()), kBarcode.size()));
        if (kit::bootHandheld(handheld) == nullptr) {
            state.SkipWithError("Codewick did not start");
            return;
        }
        sim.runUntilIdle(seconds(120));
        for (int i = 0; i < kScans; ++i) {
            handheld.keys()->hold(0, millis(50));
            sim.runUntilIdle(seconds(60));
        }
        if (handheld.notes()->typedText().size() != kScans * (kBarcode.size() + 1)) {
            state.SkipWithError("the scans did not type every barcode");
            return;
        }
        realSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        virtualSeconds += static_cast<double>(sim.scheduler().now()) / 1e6;
        handOvers += sim.scheduler().handOvers();
    }
    state.counters["virtual_s"] = virtualSeconds / static_cast<double>(state.iterations());
    state.counters["virtual_s/real_s"] = virtualSeconds / realSeconds;
    state.counters["hand-overs/s"] = static_cast<double>(handOvers) / realSeconds;
}
BENCHMARK(BM_StartUpAnd100Scans)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
