// What a long session costs in memory.
//
// - A scenario of 1000 scans of an 8000-byte barcode that reads every trace whole (the typed
//   text against a file, the acknowledgements counted on the wire, the wire, the key events and
//   the debug output saved): talvik-sim's peak resident size, as /usr/bin/time -v reports it
//   (the child's maximum resident set, from wait4). The traces' older parts go to the run's
//   spool files, so what it holds is the rings and the simulation.
// - An interactive-style run: the simulation as the interactive simulator has it (the rings at
//   their sizes, no spools), 10,000 presses of the scan button on a 2000-byte barcode, run
//   headless without pacing; the resident size at press 1,000 and at press 10,000, each taken
//   after malloc_trim so that freed memory kept by the allocator hides no growth. Every ring is
//   full before press 1,000. The web server and its event stream are not in it.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <span>
#include <string>

#include "bench/support/barcode_data.h"
#include "kit/factory_image.h"
#include "kit/kit_simulation.h"
#include "sim/hw/engine/scan_engine.h"
#include "sim/hw/keys/keyboard_driver.h"
#include "sim/hw/keys/notes_app.h"
#include "tests/support/temp_folder.h"

namespace {

using sim::kernel::millis;
using sim::kernel::seconds;

constexpr double kMiB = 1024.0 * 1024.0;

// The scenario of `scans` presses on one barcode, reading every trace whole at its end.
std::string longScenario(int scans) {
    std::string script = "handheld boot\nrun until idle\npresent 0x03 from barcode.txt\n";
    for (int i = 0; i < scans; ++i) {
        script += "key press 0\nrun until idle\n";
    }
    // Each 8001 bytes typed come in 33 packets, each acknowledged.
    script += "expect engine decodes " + std::to_string(scans) + "\n";
    script += "expect typed from typed.txt\n";
    script += "expect wire \"H> 04 D0\" times " + std::to_string(33 * scans) + "\n";
    script += "save wire scan.wire.txt\nsave keys scan.keys.txt\nsave debug scan.debug.txt\n";
    return script;
}

// Runs talvik-sim on the script in `folder`: its exit status and peak resident size in KiB.
bool runScenario(const std::filesystem::path& folder, int* status, long* peakKiB) {
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        if (chdir(folder.c_str()) == 0 && freopen("/dev/null", "w", stdout) != nullptr) {
            execl(TALVIK_SIM_PATH, "talvik-sim", "script", "long.scenario",
                  static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    struct rusage usage {};
    if (wait4(child, status, 0, &usage) != child) {
        return false;
    }
    *peakKiB = usage.ru_maxrss;
    return true;
}

void BM_ScenarioPeakMemory(benchmark::State& state) {
    constexpr int kScans = 1000;
    const std::string data = talvik::bench::mixedBarcode(8000);
    long peakKiB = 0;
    for (auto _ : state) {
        const talvik::testing::TempFolder folder;
        std::ofstream(folder.path() / "barcode.txt", std::ios::binary) << data;
        {
            std::ofstream typed(folder.path() / "typed.txt", std::ios::binary);
            for (int i = 0; i < kScans; ++i) {
                typed << data << '\r';
            }
        }
        std::ofstream(folder.path() / "long.scenario", std::ios::binary) << longScenario(kScans);
        int status = 0;
        if (!runScenario(folder.path(), &status, &peakKiB)) {
            state.SkipWithError("talvik-sim could not be run");
            return;
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the scenario did not pass");
            return;
        }
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}
BENCHMARK(BM_ScenarioPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident bytes now, once the allocator has handed back what it holds free.
double residentMiB() {
    malloc_trim(0);
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMiB;
}

void BM_InteractiveMemory(benchmark::State& state) {
    constexpr int kFirstSample = 1000;
    constexpr int kScans = 10'000;
    const std::string data = talvik::bench::mixedBarcode(2000);
    double first = 0;
    double last = 0;
    for (auto _ : state) {
        kit::KitSimulation sim;
        sim::machines::Machine& handheld = sim.handheld();
        handheld.scanEngine()->presentBarcode(
            0x03, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
        if (kit::bootHandheld(handheld) == nullptr) {
            state.SkipWithError("Codewick did not start");
            return;
        }
        sim.runUntilIdle(seconds(120));
        for (int i = 1; i <= kScans; ++i) {
            handheld.keys()->hold(0, millis(50));
            sim.runUntilIdle(seconds(60));
            if (i == kFirstSample) {
                first = residentMiB();
            }
        }
        last = residentMiB();
        if (handheld.scanEngine()->decodes() != kScans) {
            state.SkipWithError("a press did not scan");
            return;
        }
    }
    state.counters["rss_1000_MiB"] = first;
    state.counters["rss_10000_MiB"] = last;
    state.counters["growth_MiB"] = last - first;
}
BENCHMARK(BM_InteractiveMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
