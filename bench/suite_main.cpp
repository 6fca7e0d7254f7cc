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
    // A row of this kind leaves the "met" column empty and never adds to the missed count, except
    // when its benchmark did not run.
    None,     // shown for what it is
    // Compared exactly, with no tolerance: the allocation counters are totals divided by the
    // number of operations, so one allocation in twenty operations gives 0.05 and misses.
    Zero,     // must be 0
    // Judged on both sides: a value below the floor misses just as one above it does, since it
    // would mean the floor was worked out wrongly or a wait was skipped.
    AtFloor,  // must equal the floor (virtual milliseconds)
    // The bound itself counts as reached.
    AtLeast,  // must reach the target
    // The bound itself still passes.
    AtMost,   // must not pass the target
};

// One row of the table, written as a constant. Designated initialisers must follow the order of
// the fields here, so moving a field means reordering the entries of kFigures that name it. A row
// takes its value from one benchmark's run, optionally divides it by a value from a second, and is
// then judged by `target`.
struct Figure {
    // Goes unescaped into a table cell, so it must not contain a "|".
    const char* label;
    // The key given to the reporter's find. An argument is part of the name, as in
    // "BM_StagingUnthrottled/runs:1", so renaming a benchmark or changing its arguments means
    // changing its rows too; otherwise they print as "did not run" and count as missed.
    const char* benchmark;
    // "cpu" and "real" are taken by measure() before the counters are searched, so a benchmark's
    // own counter with either name could not be shown here.
    const char* counter;  // a counter's name; "cpu" or "real" for the time per iteration (µs)
    // Applied to the value, to the floor and to the divisor of a ratio, but not to `bound`. A time
    // read as "cpu" or "real" arrives in microseconds whatever unit its benchmark reports in, so
    // milliseconds need 1e-3.
    double scale = 1;     // the counter times this gives the unit shown
    // Only printed after the value; nothing is converted by it, so it has to agree with `scale` by
    // hand.
    const char* unit = "";
    // Decides which of the fields below are read: the floor counters for AtFloor, the bound for
    // AtLeast and AtMost.
    Target target = Target::None;
    // Must be set for AtFloor, because printTable looks it up without a null check. Both floor
    // counters come from the same run as the value and must be in the unit of `counter`, since one
    // scale converts them all.
    const char* floorCounter = nullptr;  // AtFloor: the counter with the floor; may add a second
    const char* floorExtra = nullptr;
    // Given in the unit shown: it is compared after scaling and, for a ratio, after the division.
    double bound = 0;  // AtLeast, AtMost: the target
    // A ratio: the figure above divided by this benchmark's counter (same scale), measured in
    // the same run.
    const char* over = nullptr;
    // Must be set whenever `over` is. It may differ from `counter`, as where "s/hand-over" is
    // divided by "s/switch", but both must be in the same unit for the quotient to be a plain
    // ratio.
    const char* overCounter = nullptr;
    // What the figure includes and excludes. "{name}" stands for the value of the benchmark's
    // counter of that name in this run.
    const char* note = nullptr;
};

// For figures measured in microseconds and shown in milliseconds: 1,500 µs becomes 1.5 ms.
constexpr double kMicrosToMillis = 1e-3;
// Virtual time and the floors count whole microseconds: at the floor is equal to it.
constexpr double kFloorGrainMs = 0.5e-3;

// The figures, in the order of the table.
constexpr Figure kFigures[] = {
    {.label = "scan cycle, 6-byte barcode: press to last key",
     .benchmark = "BM_ScanPress/6",
     .counter = "virtual_us",
     .scale = kMicrosToMillis,
     .unit = "ms virtual",
     .target = Target::AtFloor,
     .floorCounter = "floor_us",
     .floorExtra = "engine_us",
     .note = "virtual time from the press of the scan button to the last key typed, the engine "
             "kept awake; the floor is the bytes' wire time, the link's fixed waits and the "
             "engine's own answer and decode"},
    {.label = "scan cycle, 6-byte barcode: host CPU",
     .benchmark = "BM_ScanPress/6",
     .counter = "cpu",
     .unit = "µs",
     .note = "the process's CPU time per press, the simulation's included; Codewick's start-up "
             "excluded"},
    {.label = "scan cycle, 6-byte barcode: host time, fibers",
     .benchmark = "BM_ScanPress/6",
     .counter = "real",
     .unit = "µs",
     .note = "real time from the press to the last key, Pressling's start and end included; "
             "Codewick's start-up and the first press excluded"},
    {.label = "scan cycle, 6-byte barcode: host time, host threads (bbabb9a's kernel)",
     .benchmark = "BM_ScanPressHostThreads/6",
     .counter = "real",
     .unit = "µs",
     .note = "the same presses over a host thread per simulated thread, pinned, as before"},
    {.label = "scan cycle host time: host threads over fibers",
     .benchmark = "BM_ScanPressHostThreads/6",
     .counter = "real",
     .unit = "times",
     .target = Target::AtLeast,
     .bound = 5,
     .over = "BM_ScanPress/6",
     .overCounter = "real",
     .note = "the two rows above, same run"},
    {.label = "scan cycle: fiber stacks mapped per press",
     .benchmark = "BM_ScanPress/6",
     .counter = "stacks_mapped/press",
     .unit = "per press",
     .target = Target::Zero,
     .note = "after the first press; every press starts Pressling's thread on a pooled stack"},
    {.label = "scan cycle, 6-byte barcode: program heap allocations",
     .benchmark = "BM_ScanCycleAllocations/6",
     .counter = "program_allocs/cycle",
     .unit = "per cycle",
     .target = Target::Zero,
     .note = "the programs' own code outside platform calls, one ScanCycle after twenty; what the "
             "simulated world allocates is not counted"},
    {.label = "scan cycle, 8000-byte barcode: press to last key",
     .benchmark = "BM_ScanPress/8000",
     .counter = "virtual_us",
     .scale = kMicrosToMillis,
     .unit = "ms virtual",
     .target = Target::AtFloor,
     .floorCounter = "floor_us",
     .floorExtra = "engine_us",
     .note = "as for the 6-byte barcode: 33 DECODE_DATA packets, each acknowledged"},
    {.label = "scan cycle, 8000-byte barcode: host CPU",
     .benchmark = "BM_ScanPress/8000",
     .counter = "cpu",
     .unit = "µs",
     .note = "as for the 6-byte barcode; 21,602 key events typed per press"},
    {.label = "scan cycle, 8000-byte barcode: program heap allocations",
     .benchmark = "BM_ScanCycleAllocations/8000",
     .counter = "program_allocs/cycle",
     .unit = "per cycle",
     .target = Target::Zero,
     .note = "as for the 6-byte barcode"},
    {.label = "setting change (one parameter packet)",
     .benchmark = "BM_ChangeSetting",
     .counter = "virtual_ms",
     .unit = "ms virtual",
     .target = Target::AtFloor,
     .floorCounter = "floor_ms",
     .note = "changeSetting on the handheld, the link already at 115200 baud; the floor is the "
             "two 10 ms waits and the packet's wire time"},
    {.label = "setting change: host time",
     .benchmark = "BM_ChangeSetting",
     .counter = "real",
     .unit = "µs",
     .note = "real time per change, the simulation's included; the link's initialisation and "
             "Codewick's windows excluded"},
    {.label = "setting change: host CPU",
     .benchmark = "BM_ChangeSetting",
     .counter = "cpu",
     .unit = "µs",
     .note = "the process's CPU time for the same changes"},
    {.label = "setting change: program heap allocations",
     .benchmark = "BM_ChangeSetting",
     .counter = "program_allocs/op",
     .unit = "per change",
     .target = Target::Zero,
     .note = "the settings and engine code's own, after one change to warm up"},
    {.label = "full apply (five streams)",
     .benchmark = "BM_FullApply",
     .counter = "virtual_ms",
     .unit = "ms virtual",
     .target = Target::AtFloor,
     .floorCounter = "floor_ms",
     .note = "every setting sent in its five parameter streams; the floor is each stream's waits, "
             "wire time and 100 ms pause"},
    {.label = "full apply: host CPU",
     .benchmark = "BM_FullApply",
     .counter = "cpu",
     .scale = kMicrosToMillis,
     .unit = "ms",
     .note = "the process's CPU time per apply"},
    {.label = "full apply: program heap allocations",
     .benchmark = "BM_FullApply",
     .counter = "program_allocs/op",
     .unit = "per apply",
     .target = Target::Zero,
     .note = "as for a setting change"},
    {.label = "scan thread wake-ups while idle",
     .benchmark = "BM_IdleScanThread",
     .counter = "wakeups/virtual_min",
     .unit = "per virtual minute",
     .target = Target::Zero,
     .note = "Codewick running, no key pressed, ten virtual minutes"},
    {.label = "keystrokes injected (8000-byte barcode)",
     .benchmark = "BM_TypeData8000",
     .counter = "key_events/s",
     .scale = 1e-6,
     .unit = "million per s",
     .note = "TypeData into the keyboard input, its log and the notes application, per second of "
             "the process's CPU time; no scan, no wire"},
    {.label = "staging a 256 MiB image, first (a new card file)",
     .benchmark = "BM_StagingUnthrottled/runs:1",
     .counter = "staging MiB/s",
     .unit = "MiB/s",
     .note = "copyFileToDevice alone over an unthrottled link: the desktop's block loop, the link, "
             "both file systems; the simulation's making, the image and the connection excluded"},
    {.label = "first staging against a plain copy into fresh memory",
     .benchmark = "BM_StagingUnthrottled/runs:1",
     .counter = "staging/fresh memcpy",
     .unit = "of its speed",
     .target = Target::AtLeast,
     .bound = 0.5,
     .note = "malloc, memcpy of the same 256 MiB ({fresh memcpy MiB/s} MiB/s), free, same run: "
             "both pay the host for every page they touch first"},
    {.label = "first staging against a plain copy into touched memory",
     .benchmark = "BM_StagingUnthrottled/runs:1",
     .counter = "staging/memcpy",
     .unit = "of its speed",
     .target = Target::AtLeast,
     .bound = 0.5,
     .note = "memcpy into a buffer already touched ({memcpy MiB/s} MiB/s), same run; the new card "
             "file's first touch of its 65,536 pages is most of the difference, as the row above "
             "shows"},
    {.label = "staging a 256 MiB image, repeated (the same card file)",
     .benchmark = "BM_StagingUnthrottled/runs:2",
     .counter = "staging MiB/s",
     .unit = "MiB/s",
     .note = "the second staging in one simulation, onto the file the first left: its memory is "
             "already there"},
    {.label = "repeated staging against a plain copy into touched memory",
     .benchmark = "BM_StagingUnthrottled/runs:2",
     .counter = "staging/memcpy",
     .unit = "of its speed",
     .target = Target::AtLeast,
     .bound = 0.5,
     .note = "memcpy into a buffer already touched ({memcpy MiB/s} MiB/s), same run"},
    {.label = "first staging against the repeated",
     .benchmark = "BM_StagingUnthrottled/runs:1",
     .counter = "staging MiB/s",
     .unit = "of its speed",
     .target = Target::AtLeast,
     .bound = 1,
     .over = "BM_StagingUnthrottled/runs:2",
     .overCounter = "staging MiB/s",
     .note = "the two stagings above, same run: no slower only where new memory costs nothing"},
    {.label = "staging: program heap allocations",
     .benchmark = "BM_StagingUnthrottled/runs:2",
     .counter = "program_allocs/block",
     .unit = "per 256 KiB block",
     .target = Target::Zero,
     .note = "the desktop's own; the card file's growth is the simulated world's"},
    {.label = "bare fiber switch, ucontext's swapcontext",
     .benchmark = "BM_BareSwapcontext",
     .counter = "s/switch",
     .scale = 1e9,
     .unit = "ns",
     .note = "one switch between two stacks and nothing else; swapcontext also saves and sets the "
             "signal mask, a system call"},
    {.label = "bare fiber switch, the kernel's own (FiberContext)",
     .benchmark = "BM_BareFiberSwitch",
     .counter = "s/switch",
     .scale = 1e9,
     .unit = "ns",
     .note = "the same switch without the signal mask: registers and floating-point control words"},
    {.label = "kernel hand-over between two threads, fibers",
     .benchmark = "BM_HandOvers/20000",
     .counter = "s/hand-over",
     .scale = 1e9,
     .unit = "ns",
     .note = "a setEvent, a wait that blocks and the switch; the world's and threads' start-up are "
             "in the timed run (once per 40,000 hand-overs)"},
    {.label = "kernel hand-over against a bare swapcontext",
     .benchmark = "BM_HandOvers/20000",
     .counter = "s/hand-over",
     .unit = "times",
     .target = Target::AtMost,
     .bound = 2,
     .over = "BM_BareSwapcontext",
     .overCounter = "s/switch",
     .note = "the two rows above, same run"},
    {.label = "kernel hand-over between two threads, host threads (bbabb9a's kernel)",
     .benchmark = "BM_HandOversHostThreads/20000",
     .counter = "s/hand-over",
     .scale = 1e9,
     .unit = "ns",
     .note = "today's scheduler over a host thread per simulated thread, a baton handed between "
             "them and all pinned to one core, as before the fibers "
             "(bench/support/host_thread_execution.h)"},
    {.label = "journey: start-up, host time",
     .benchmark = "BM_StartUpAnd100Scans",
     .counter = "start-up_ms",
     .unit = "ms",
     .note = "a fresh simulation with the kit, the handheld booted, Codewick started and the "
             "engine brought up, run until idle"},
    {.label = "journey: host time per scan",
     .benchmark = "BM_StartUpAnd100Scans",
     .counter = "ms/scan",
     .unit = "ms",
     .note = "100 presses of the scan button on a 13-byte barcode, each run until idle, start-up "
             "excluded. Each scan is {virtual_s/scan} s of virtual time, most of it the engine's "
             "5 s idle time-out, which costs nothing to skip: so the journey's virtual time ran "
             "{virtual_s/real_s} times real time, a figure of the idling, not of speed"},
    {.label = "journey: kernel hand-overs per scan",
     .benchmark = "BM_StartUpAnd100Scans",
     .counter = "hand-overs/scan",
     .unit = "per scan",
     .note = "switches from one simulated thread (or the driver) to another during the 100 scans, "
             "a count"},
    {.label = "scenario of 1000 scans, 8000-byte barcode: peak resident size",
     .benchmark = "BM_ScenarioPeakMemory",
     .counter = "peak_MiB",
     .unit = "MiB",
     .target = Target::AtMost,
     .bound = 64,
     .note = "talvik-sim script's maximum resident set (as /usr/bin/time -v shows it), the script "
             "comparing the 8 MB typed against a file, counting 33,000 acknowledgements on the "
             "wire and saving the wire, the key events and the debug output whole"},
    {.label = "interactive simulator, 10,000 scans: resident size at scan 1,000",
     .benchmark = "BM_InteractiveSimulatorMemory",
     .counter = "rss_1000_MiB",
     .unit = "MiB",
     .note = "talvik-sim as ./run starts it, with its web server and a listener on the event "
             "stream, at its fastest pace (1000 times the wall clock); presses of the scan button "
             "on a 2000-byte barcode posted to its API, each waited out for 3 s of virtual time; "
             "every ring is full by then. The page's drawing and a browser are not in it"},
    {.label = "interactive simulator, 10,000 scans: resident size at scan 10,000",
     .benchmark = "BM_InteractiveSimulatorMemory",
     .counter = "rss_10000_MiB",
     .unit = "MiB",
     .note = "the same process 9,000 scans later, every scan's 2001 bytes typed (the note's "
             "length checked)"},
    {.label = "interactive simulator: growth from scan 1,000 to 10,000",
     .benchmark = "BM_InteractiveSimulatorMemory",
     .counter = "growth_MiB",
     .unit = "MiB",
     .target = Target::AtMost,
     .bound = 1,
     .note = "the two rows above: flat within 1 MiB"},
    {.label = "interactive simulator, 10,000 scans: peak resident size",
     .benchmark = "BM_InteractiveSimulatorMemory",
     .counter = "peak_MiB",
     .unit = "MiB",
     .note = "the process's high-water mark (VmHWM), start-up included"},
    {.label = "interactive simulator, 10,000 scans: presses not typed 3 s later",
     .benchmark = "BM_InteractiveSimulatorMemory",
     .counter = "late_presses",
     .unit = "presses",
     .note = "presses the API took whose barcode was not in the note 3 s of virtual time later; "
             "the run presses again until 10,000 scans are typed ({presses} presses)"},
    {.label = "interactive simulator, 10,000 scans: presses never typed",
     .benchmark = "BM_InteractiveSimulatorMemory",
     .counter = "lost_presses",
     .unit = "presses",
     .note = "presses against scans typed, 10 s of virtual time after the last press"},
    {.label = "setup sheet, full repaint: host CPU",
     .benchmark = "BM_SetupSheetFullRepaint",
     .counter = "cpu",
     .scale = kMicrosToMillis,
     .unit = "ms",
     .note = "every control of the setup sheet's first page painting itself into the sheet's "
             "pixels"},
    {.label = "scan with its screen updates (picture, frames sent): host CPU",
     .benchmark = "BM_ScanScreenUpdates",
     .counter = "with_us",
     .scale = kMicrosToMillis,
     .unit = "ms",
     .note = "a scan with Codewick's windows, the good-read picture painted, the screen composed "
             "and its changed area sent as a PNG every 100 ms of virtual time, as to a page"},
    {.label = "the same scan without pictures: host CPU",
     .benchmark = "BM_ScanScreenUpdates",
     .counter = "without_us",
     .scale = kMicrosToMillis,
     .unit = "ms",
     .note = "the same scan with painting held, same run"},
    {.label = "scan with screen updates against without",
     .benchmark = "BM_ScanScreenUpdates",
     .counter = "ratio",
     .unit = "times",
     .note = "the two rows above, same run"},
    {.label = "page frames while scanning (host capacity)",
     .benchmark = "BM_PageFramesWhileScanning",
     .counter = "frames/s",
     .unit = "frames per s",
     .target = Target::AtLeast,
     .bound = 10,
     .note = "frames composed, compared and encoded per second of host time while scans run; the "
             "page itself is sent at most ten a second"},
    {.label = "page frame while scanning: changed area sent",
     .benchmark = "BM_PageFramesWhileScanning",
     .counter = "KiB/frame",
     .unit = "KiB of PNG",
     .note = "the PNG of the area that changed, on average"},
};

// A missing counter gives NaN rather than 0, which would pass a Zero target. NaN survives the
// scaling and the division, and each comparison in printTable is false for it, so a misspelt name
// shows as "nan" and misses any target the row has.
double counter(const Run& run, const char* name) {
    const auto it = run.counters.find(name);
    return it == run.counters.end() ? std::nan("") : it->second.value;
}

// The adjusted time is per iteration and already in the benchmark's own unit, so dividing by that
// unit's multiplier brings it back to seconds before the step to microseconds. A benchmark
// reporting 2.5 in milliseconds gives 2.5 / 1e3 * 1e6 = 2,500 µs. It covers the whole process only
// where the benchmark was registered with MeasureProcessCPUTime.
double cpuMicros(const Run& run) {
    return run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
}

// The same conversion as for the CPU time, so that rows from benchmarks with different report
// units can be compared or divided.
double realMicros(const Run& run) {
    return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
}

// Turns a figure's counter name into a number: the two reserved names give times in microseconds,
// and other names are looked up among the run's counters and come back in whatever unit the
// benchmark stored.
double measure(const Run& run, const char* name) {
    // Made a string so that == compares the characters; on two const char pointers it would
    // compare addresses.
    const std::string which(name);
    return which == "cpu" ? cpuMicros(run) : which == "real" ? realMicros(run) : counter(run, name);
}

std::string number(double value) {
    char text[32];
    // The size passed bounds the write, so a value with more digits than the buffer holds is cut
    // short and still terminated.
    std::snprintf(text, sizeof text, std::fabs(value) >= 100 || value == 0 ? "%.0f" : "%.3g",
                  value);
    // The text is copied into the returned string, so the local buffer may go.
    return text;
}

// Virtual milliseconds to the microsecond.
std::string millis(double value) {
    char text[32];
    // Three decimals of a millisecond are whole microseconds, the grain of virtual time. The floor
    // of a setting change, 20,000 µs of waits plus 782 µs for nine bytes on the wire, prints as
    // "20.782".
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// The figure's note, each "{counter}" in it replaced by that counter's value in the run.
std::string noteText(const Figure& figure, const Run& run) {
    // A string must not be built from a null pointer, so a figure without a note gets an empty
    // cell.
    std::string text = figure.note != nullptr ? figure.note : "";
    // Each search starts where the last replacement ended, so a note may hold several placeholders
    // and they are filled from left to right.
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open)) {
        const std::size_t close = text.find('}', open);
        // A brace that is never closed stays in the note as written, and the rest of the text is
        // not searched; the length arithmetic below needs a real position for `close`.
        if (close == std::string::npos) {
            break;
        }
        // Takes only what lies between the braces: for "{presses}" that is seven characters from
        // open + 1. The lookup goes to counter(), not measure(), so "cpu" and "real" have no
        // special meaning in a note, and the value is neither scaled nor divided. For a ratio it
        // is still the run of `benchmark` that is searched, not that of `over`. An unknown name is
        // filled in as "nan".
        const std::string value =
            number(counter(run, text.substr(open + 1, close - open - 1).c_str()));
        // The length includes both braces, nine characters for "{presses}".
        text.replace(open, close - open + 1, value);
        // Steps over the inserted digits, whose length usually differs from the placeholder's.
        open += value.size();
    }
    return text;
}

// Prints the table; returns how many targets were missed.
int printTable(const CollectingReporter& reporter) {
    // Counts rows, not benchmarks: one benchmark that did not run adds a miss for each figure
    // drawn from it.
    int missed = 0;
    // Five columns; both row formats below must keep the same number of cells or the table falls
    // apart.
    std::printf("\n| figure | measured | floor or target | met | notes |\n"
                "|---|---|---|---|---|\n");
    for (const Figure& figure : kFigures) {
        const Run* run = reporter.find(figure.benchmark);
        // Null here has two meanings, no ratio wanted or the second benchmark absent; the test
        // below tells them apart by figure.over.
        const Run* over = figure.over != nullptr ? reporter.find(figure.over) : nullptr;
        // A ratio needs both runs, so a filter that selects only one of the two benchmarks leaves
        // the row without a value.
        if (run == nullptr || (figure.over != nullptr && over == nullptr)) {
            std::printf("| %s | did not run | | **no** | |\n", figure.label);
            // Counted whatever the target, so a row shown only for information is also missed when
            // its benchmark is filtered out.
            ++missed;
            continue;
        }
        // From here on the value is in the unit shown.
        double value = figure.scale * measure(*run, figure.counter);
        if (over != nullptr) {
            // The divisor gets the same scale, so the two cancel and the result has no unit. A
            // first staging at 900 MiB/s over a repeated one at 1,000 MiB/s gives 0.9, which
            // misses the bound of 1.
            value /= figure.scale * measure(*over, figure.overCounter);
        }
        std::string target;
        // Stays true for a figure without a target, which keeps it out of the count below.
        bool met = true;
        // Every enumerator has its case and there is no default, so a compiler that warns about
        // unhandled enumerators will point here when a new target is added.
        switch (figure.target) {
            case Target::None:
                break;
            case Target::Zero:
                target = "0";
                met = value == 0;
                break;
            case Target::AtFloor: {
                double floor = counter(*run, figure.floorCounter);
                // The scan cycles use this for the engine's own time, which their benchmark
                // reports in a counter apart from the floor of the wire and the waits.
                if (figure.floorExtra != nullptr) {
                    floor += counter(*run, figure.floorExtra);
                }
                // Scaled only after the sum, which is why both parts must share the counter's
                // unit: for a scan cycle, microseconds are added first and then turned into
                // milliseconds.
                floor *= figure.scale;
                // The unit is fixed in the text, so an AtFloor figure has to be scaled to
                // milliseconds.
                target = millis(floor) + " ms (floor)";
                // The tolerance is half a microsecond: it absorbs floating-point rounding, while a
                // difference of one whole microsecond, 0.001 ms, misses.
                met = std::fabs(value - floor) <= kFloorGrainMs;
                break;
            }
            case Target::AtLeast:
                target = "at least " + number(figure.bound);
                // The unrounded value is compared, so 0.4996 against a bound of 0.5 misses
                // although the table prints it as "0.5".
                met = value >= figure.bound;
                break;
            case Target::AtMost:
                target = "at most " + number(figure.bound);
                // As above, the comparison uses the full value, not the three digits shown.
                met = value <= figure.bound;
                break;
        }
        missed += met ? 0 : 1;
        // A floor figure needs its microseconds: number() would show 20.782 as "20.8", and a miss
        // by a few microseconds would look the same as its floor.
        const std::string shown = figure.target == Target::AtFloor ? millis(value) : number(value);
        // The placeholders of the note are filled from `run`, the row's own benchmark. The
        // temporary strings behind the c_str() calls live until printf returns.
        std::printf("| %s | %s %s | %s | %s | %s |\n", figure.label, shown.c_str(), figure.unit,
                    target.c_str(), figure.target == Target::None ? "" : (met ? "yes" : "**no**"),
                    noteText(figure, *run).c_str());
    }
    return missed;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the check below: it takes the flags it knows out of argv and lowers argc,
    // so that only unknown arguments are left to be reported.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        // Leaves before any benchmark has run, so a mistyped flag does not cost a full run.
        return 2;
    }
    // Lives in main because both the runs and the table use it: it is handed to the library as the
    // display reporter and is then searched by benchmark name.
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Printed only once all the runs are over, since a ratio row may need two benchmarks and the
    // table's order is not the order in which they ran.
    const int missed = printTable(reporter);
    // The string made by to_string lasts until the end of the whole printf statement, so its
    // c_str() is still valid while it is printed.
    std::printf("\n%s\n", missed == 0 ? "every target met"
                                      : (std::to_string(missed) + " targets missed").c_str());
    // The exit status does not reflect missed targets; a script that needs the verdict has to read
    // the last line or the "met" column.
    return 0;
}
