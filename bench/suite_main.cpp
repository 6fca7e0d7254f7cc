// The benchmark suite: runs every benchmark of the kit (Google Benchmark's own report as they go),
// then prints one table of the figures that matter to a user, each beside its floor or target
// and whether it is met. Arguments go to Google Benchmark (--benchmark_filter=...).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "bench/support/collecting_reporter.h"

namespace {

using talvik::bench::CollectingReporter;
using Run = benchmark::BenchmarkReporter::Run;

// How a figure is judged against its target.
enum class Target {
    None,     // shown for what it is
    Zero,     // must be 0
    AtFloor,  // must equal the floor (virtual milliseconds)
    AtLeast,  // must reach the target
    AtMost,   // must not pass the target
};

struct Figure {
    const char* label;
    const char* benchmark;
    const char* counter;  // a counter's name; "cpu" or "real" for the time per iteration (µs)
    double scale;         // the counter times this gives the unit shown
    const char* unit;
    Target target;
    const char* floorCounter;  // AtFloor: the counter with the floor; may add a second
    const char* floorExtra;
    double bound;  // AtLeast, AtMost: the target
    // A ratio: the figure above divided by this benchmark's counter (same scale), measured in
    // the same run.
    const char* over = nullptr;
    const char* overCounter = nullptr;
    // What the figure includes and excludes, where its label does not say.
    const char* note = nullptr;
};

constexpr double kMicrosToMillis = 1e-3;
// Virtual time and the floors count whole microseconds: at the floor is equal to it.
constexpr double kFloorGrainMs = 0.5e-3;

// The figures, in the order of the table.
constexpr Figure kFigures[] = {
    {"scan cycle, 6-byte barcode: press to last key", "BM_ScanPress/6", "virtual_us",
     kMicrosToMillis, "ms virtual", Target::AtFloor, "floor_us", "engine_us", 0},
    {"scan cycle, 6-byte barcode: host CPU", "BM_ScanPress/6", "cpu", 1, "µs", Target::None,
     nullptr, nullptr, 0},
    {"scan cycle, 6-byte barcode: host time, fibers", "BM_ScanPress/6", "real", 1, "µs",
     Target::None, nullptr, nullptr, 0, nullptr, nullptr,
     "real time from the press to the last key, Pressling's start and end included; Codewick's "
     "start-up and the first press excluded"},
    {"scan cycle, 6-byte barcode: host time, host threads (bbabb9a's kernel)",
     "BM_ScanPressHostThreads/6", "real", 1, "µs", Target::None, nullptr, nullptr, 0, nullptr,
     nullptr, "the same presses over a host thread per simulated thread, pinned, as before"},
    {"scan cycle host time: host threads over fibers", "BM_ScanPressHostThreads/6", "real", 1,
     "times", Target::AtLeast, nullptr, nullptr, 5, "BM_ScanPress/6", "real",
     "the two rows above, same run"},
    {"scan cycle: fiber stacks mapped per press", "BM_ScanPress/6", "stacks_mapped/press", 1,
     "per press", Target::Zero, nullptr, nullptr, 0, nullptr, nullptr,
     "after the first press; every press starts Pressling's thread on a pooled stack"},
    {"scan cycle, 6-byte barcode: program heap allocations", "BM_ScanCycleAllocations/6",
     "program_allocs/cycle", 1, "per cycle", Target::Zero, nullptr, nullptr, 0},
    {"scan cycle, 8000-byte barcode: press to last key", "BM_ScanPress/8000", "virtual_us",
     kMicrosToMillis, "ms virtual", Target::AtFloor, "floor_us", "engine_us", 0},
    {"scan cycle, 8000-byte barcode: host CPU", "BM_ScanPress/8000", "cpu", 1, "µs", Target::None,
     nullptr, nullptr, 0},
    {"scan cycle, 8000-byte barcode: program heap allocations", "BM_ScanCycleAllocations/8000",
     "program_allocs/cycle", 1, "per cycle", Target::Zero, nullptr, nullptr, 0},
    {"setting change (one parameter packet)", "BM_ChangeSetting", "virtual_ms", 1, "ms virtual",
     Target::AtFloor, "floor_ms", nullptr, 0},
    {"setting change: host CPU", "BM_ChangeSetting", "cpu", 1, "µs", Target::None, nullptr, nullptr,
     0},
    {"setting change: program heap allocations", "BM_ChangeSetting", "program_allocs/op", 1,
     "per change", Target::Zero, nullptr, nullptr, 0},
    {"full apply (five streams)", "BM_FullApply", "virtual_ms", 1, "ms virtual", Target::AtFloor,
     "floor_ms", nullptr, 0},
    {"full apply: host CPU", "BM_FullApply", "cpu", kMicrosToMillis, "ms", Target::None, nullptr,
     nullptr, 0},
    {"full apply: program heap allocations", "BM_FullApply", "program_allocs/op", 1, "per apply",
     Target::Zero, nullptr, nullptr, 0},
    {"scan thread wake-ups while idle", "BM_IdleScanThread", "wakeups/virtual_min", 1,
     "per virtual minute", Target::Zero, nullptr, nullptr, 0},
    {"keystrokes injected (8000-byte barcode)", "BM_TypeData8000", "key_events/s", 1e-6,
     "million per s", Target::None, nullptr, nullptr, 0},
    {"staging a 256 MiB image, unthrottled", "BM_StagingUnthrottled/runs:2", "staging MiB/s", 1,
     "MiB/s", Target::None, nullptr, nullptr, 0},
    {"plain memory copy of the same image", "BM_StagingUnthrottled/runs:2", "memcpy MiB/s", 1,
     "MiB/s", Target::None, nullptr, nullptr, 0},
    {"staging against the memory copy", "BM_StagingUnthrottled/runs:2", "staging/memcpy", 1,
     "of its speed", Target::AtLeast, nullptr, nullptr, 0.5},
    {"staging: program heap allocations", "BM_StagingUnthrottled/runs:2", "program_allocs/block", 1,
     "per 256 KiB block", Target::Zero, nullptr, nullptr, 0},
    {"bare fiber switch, ucontext's swapcontext", "BM_BareSwapcontext", "s/switch", 1e9, "ns",
     Target::None, nullptr, nullptr, 0, nullptr, nullptr,
     "one switch between two stacks and nothing else; swapcontext also saves and sets the signal "
     "mask, a system call"},
    {"bare fiber switch, the kernel's own (FiberContext)", "BM_BareFiberSwitch", "s/switch", 1e9,
     "ns", Target::None, nullptr, nullptr, 0, nullptr, nullptr,
     "the same switch without the signal mask: registers and floating-point control words"},
    {"kernel hand-over between two threads, fibers", "BM_HandOvers/20000", "s/hand-over", 1e9,
     "ns", Target::None, nullptr, nullptr, 0, nullptr, nullptr,
     "a setEvent, a wait that blocks and the switch; the world's and threads' start-up are in the "
     "timed run (once per 40,000 hand-overs)"},
    {"kernel hand-over against a bare swapcontext", "BM_HandOvers/20000", "s/hand-over", 1,
     "times", Target::AtMost, nullptr, nullptr, 2, "BM_BareSwapcontext", "s/switch",
     "the two rows above, same run"},
    {"kernel hand-over between two threads, host threads (bbabb9a's kernel)",
     "BM_HandOversHostThreads/20000", "s/hand-over", 1e9, "ns", Target::None, nullptr, nullptr, 0,
     nullptr, nullptr,
     "today's scheduler over a host thread per simulated thread, a baton handed between them and "
     "all pinned to one core, as before the fibers (bench/support/host_thread_execution.h)"},
    {"kernel hand-overs, start-up and 100 scans", "BM_StartUpAnd100Scans", "hand-overs/s", 1e-3,
     "thousand per s", Target::None, nullptr, nullptr, 0},
    {"simulation speed, start-up and 100 scans", "BM_StartUpAnd100Scans", "virtual_s/real_s", 1,
     "virtual s per real s", Target::AtLeast, nullptr, nullptr, 1000},
};

double counter(const Run& run, const char* name) {
    const auto it = run.counters.find(name);
    return it == run.counters.end() ? std::nan("") : it->second.value;
}

double cpuMicros(const Run& run) {
    return run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
}

double realMicros(const Run& run) {
    return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
}

double measure(const Run& run, const char* name) {
    const std::string which(name);
    return which == "cpu" ? cpuMicros(run) : which == "real" ? realMicros(run) : counter(run, name);
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, std::fabs(value) >= 100 || value == 0 ? "%.0f" : "%.3g",
                  value);
    return text;
}

// Virtual milliseconds to the microsecond.
std::string millis(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// Prints the table; returns how many targets were missed.
int printTable(const CollectingReporter& reporter) {
    int missed = 0;
    std::printf("\n| figure | measured | floor or target | met | notes |\n"
                "|---|---|---|---|---|\n");
    for (const Figure& figure : kFigures) {
        const Run* run = reporter.find(figure.benchmark);
        const Run* over = figure.over != nullptr ? reporter.find(figure.over) : nullptr;
        if (run == nullptr || (figure.over != nullptr && over == nullptr)) {
            std::printf("| %s | did not run | | **no** | |\n", figure.label);
            ++missed;
            continue;
        }
        double value = figure.scale * measure(*run, figure.counter);
        if (over != nullptr) {
            value /= figure.scale * measure(*over, figure.overCounter);
        }
        std::string target;
        bool met = true;
        switch (figure.target) {
            case Target::None:
                break;
            case Target::Zero:
                target = "0";
                met = value == 0;
                break;
            case Target::AtFloor: {
                double floor = counter(*run, figure.floorCounter);
                if (figure.floorExtra != nullptr) {
                    floor += counter(*run, figure.floorExtra);
                }
                floor *= figure.scale;
                target = millis(floor) + " ms (floor)";
                met = std::fabs(value - floor) <= kFloorGrainMs;
                break;
            }
            case Target::AtLeast:
                target = "at least " + number(figure.bound);
                met = value >= figure.bound;
                break;
            case Target::AtMost:
                target = "at most " + number(figure.bound);
                met = value <= figure.bound;
                break;
        }
        missed += met ? 0 : 1;
        const std::string shown = figure.target == Target::AtFloor ? millis(value) : number(value);
        std::printf("| %s | %s %s | %s | %s | %s |\n", figure.label, shown.c_str(), figure.unit,
                    target.c_str(), figure.target == Target::None ? "" : (met ? "yes" : "**no**"),
                    figure.note != nullptr ? figure.note : "");
    }
    return missed;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const int missed = printTable(reporter);
    std::printf("\n%s\n", missed == 0 ? "every target met"
                                      : (std::to_string(missed) + " targets missed").c_str());
    return 0;
}
