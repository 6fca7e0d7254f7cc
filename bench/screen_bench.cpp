// What the screens cost the host: a full repaint of the setup sheet (every control of its first
// page painting itself into the sheet's pixels); a scan with its screen updates (the good-read
// picture coming and going, painted, and the screen composed and sent as a page would get it,
// every 100 ms of virtual time) next to the same scan with nothing painted, and their ratio in
// one run; and how many frames a second the page can be sent while scans run.
//
// Codewick runs from the handheld's factory image with its windows, as a person sees it.
#include <benchmark/benchmark.h>

#include <ctime>
#include <span>
#include <string_view>

#include "kit/factory_image.h"
#include "kit/kit_simulation.h"
#include "sim/hw/engine/scan_engine.h"
#include "sim/hw/keys/keyboard_driver.h"
#include "sim/hw/keys/notes_app.h"
#include "sim/ui/driver/operator.h"
#include "sim/ui/window_station.h"

namespace {

using sim::kernel::millis;
using sim::kernel::seconds;

constexpr std::string_view kBarcode = "4006381333931";

// The host's CPU time of this thread, in microseconds.
double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The handheld with Codewick up and a barcode before the engine.
bool bootCodewick(kit::KitSimulation& sim) {
    sim::machines::Machine& handheld = sim.handheld();
    handheld.scanEngine()->presentBarcode(
        0x0B, std::span(reinterpret_cast<const std::uint8_t*>(kBarcode.data()), kBarcode.size()));
    handheld.scanEngine()->options().idleTime = sim::kernel::kNever;
    if (!kit::bootHandheld(handheld)) {
        return false;
    }
    sim.runUntilIdle(seconds(120));
    return sim::ui::Operator(handheld).control(1051).has_value();
}

// What a watching page costs: the screen composed when it changed, the change found and sent.
std::uint64_t sendFrame(sim::ui::ScreenComposer& composer, std::uint64_t& shown) {
    if (!composer.takeFrame()) {
        return 0;
    }
    const sim::ui::ScreenFrames::Patch patch = composer.frames().since(shown);
    shown = patch.version;
    return patch.png.size();
}

// One scan, looked at as the page looks: every 100 ms of virtual time until it is over.
std::uint64_t scanWithFrames(kit::KitSimulation& sim, std::uint64_t& shown, std::uint64_t& frames) {
    sim::ui::ScreenComposer& composer = sim.handheld().windows().composer();
    sim.handheld().keys()->hold(0, millis(50));
    std::uint64_t bytes = 0;
    for (int step = 0; step < 50; ++step) {
        sim.runFor(millis(100));
        const std::uint64_t sent = sendFrame(composer, shown);
        bytes += sent;
        frames += sent != 0 ? 1 : 0;
    }
    return bytes;
}

void BM_SetupSheetFullRepaint(benchmark::State& state) {
    kit::KitSimulation sim;
    if (!bootCodewick(sim)) {
        state.SkipWithError("Codewick did not start");
        return;
    }
    sim::ui::Operator person(sim.handheld());
    if (!person.click(1051).ok()) {
        state.SkipWithError("no Barcode Setup");
        return;
    }
    sim.runUntilIdle(seconds(10));
    sim::ui::WindowStation& station = sim.handheld().windows();
    const auto tabs = person.control(1101);
    if (!tabs) {
        state.SkipWithError("no setup sheet");
        return;
    }
    sim::ui::Window& sheet = station.windows().topLevelOf(*station.windows().find(tabs->handle));
    for (auto _ : state) {
        station.painting().invalidate(sheet, nullptr, true, true);
        sim.runUntilIdle(seconds(10));
    }
}
BENCHMARK(BM_SetupSheetFullRepaint)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Each iteration a scan with its screen updates and the same scan with nothing painted.
void BM_ScanScreenUpdates(benchmark::State& state) {
    kit::KitSimulation sim;
    if (!bootCodewick(sim)) {
        state.SkipWithError("Codewick did not start");
        return;
    }
    sim::ui::WindowPainting& painting = sim.handheld().windows().painting();
    std::uint64_t shown = 0, frames = 0;
    scanWithFrames(sim, shown, frames);  // the first frame is whole; the measure starts after it
    double with = 0, without = 0;
    const std::size_t typedBefore = sim.handheld().notes()->typedText().size();
    for (auto _ : state) {
        double start = threadMicros();
        scanWithFrames(sim, shown, frames);
        with += threadMicros() - start;
        painting.hold(true);
        start = threadMicros();
        sim.handheld().keys()->hold(0, millis(50));
        sim.runFor(seconds(5));
        without += threadMicros() - start;
        painting.hold(false);
        sim.runUntilIdle(seconds(10));  // what the held scan left unpainted, outside the measure
        static_cast<void>(sendFrame(sim.handheld().windows().composer(), shown));
    }
    const auto n = static_cast<double>(state.iterations());
    const std::size_t typed = sim.handheld().notes()->typedText().size() - typedBefore;
    if (typed != static_cast<std::size_t>(state.iterations()) * 2 * (kBarcode.size() + 1)) {
        state.SkipWithError("not every scan typed its barcode");
        return;
    }
    state.counters["with_us"] = with / n;
    state.counters["without_us"] = without / n;
    state.counters["ratio"] = without > 0 ? with / without : 0;
}
BENCHMARK(BM_ScanScreenUpdates)->Iterations(20)->Unit(benchmark::kMicrosecond);

// Scans back to back, the page sent every frame that changed: frames per second of host time.
void BM_PageFramesWhileScanning(benchmark::State& state) {
    kit::KitSimulation sim;
    if (!bootCodewick(sim)) {
        state.SkipWithError("Codewick did not start");
        return;
    }
    std::uint64_t shown = 0, frames = 0, bytes = 0;
    scanWithFrames(sim, shown, frames);
    frames = 0;
    const double start = threadMicros();
    for (auto _ : state) {
        bytes += scanWithFrames(sim, shown, frames);
    }
    const double seconds = (threadMicros() - start) / 1e6;
    state.counters["frames/s"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
    state.counters["frames/scan"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["KiB/frame"] =
        frames != 0 ? static_cast<double>(bytes) / 1024.0 / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_PageFramesWhileScanning)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
