// Staging the OS image: what a user waits for when TalvikDesktop copies a 256 MiB image to the
// memory card.
//
// - Unthrottled link: the host's cost of the copy (the desktop's block loop, the link, the two
//   file systems) as throughput, beside two plain memory copies of the same bytes in the same
//   run: into memory already touched, and into memory just taken from the host (malloc, copy,
//   free), whose first touch of each page the host charges as a first staging's card file pays
//   it. The first staging writes a new card file; the repeated one writes the same file again,
//   whose memory the first already took. Each should reach at least half of a plain copy.
// - Heap allocations per 256 KiB block while the copy runs: the desktop moves every block through
//   the link's one buffer, so what is counted here is the simulated world's own (the card's file
//   growing).
// - Throttled link: the virtual time the copy takes against the image size over the link speed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bench/support/allocation_counter.h"
#include "desktop/connect_device.h"
#include "desktop/copy_file_to_device.h"
#include "desktop/device_link.h"
#include "desktop/recording_progress.h"
#include "kit/kit_simulation.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"

namespace {

constexpr std::uint32_t kImageBytes = 256u << 20;
constexpr std::uint32_t kBlocks = kImageBytes / desktop::kBlockSize;
constexpr char16_t kImagePath[] = u"\\Program Files\\Talvik\\NFCNAND.bin";
constexpr char16_t kCardPath[] = u"\\Storage Card\\NFCNAND.bin";

struct CopyRun {
    double seconds = 0;  // real time of copyFileToDevice alone
    std::size_t allocations = 0;
    std::size_t programAllocations = 0;
    sim::kernel::Micros virtualTime{};
    desktop::LinkResult result = desktop::LinkResult::NotConnected;
};

CopyRun* gRun = nullptr;

std::uint32_t stagingProgram(platform::System& system) {
    desktop::RecordingProgress progress;
    desktop::DeviceLink link(system, progress);
    desktop::connectDevice(link);
    const std::uint32_t startTick = system.kernel().tickCount();
    const std::uint64_t allocationsBefore = talvik::bench::allocationCount();
    const std::uint64_t programBefore = talvik::bench::programAllocationCount();
    const auto start = std::chrono::steady_clock::now();
    gRun->result = desktop::copyFileToDevice(link, kImagePath, kCardPath, 12);
    gRun->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gRun->allocations = talvik::bench::allocationCount() - allocationsBefore;
    gRun->programAllocations = talvik::bench::programAllocationCount() - programBefore;
    gRun->virtualTime = sim::kernel::millis(system.kernel().tickCount() - startTick);
    return 0;
}

// Stagings of `image` in a fresh simulation, at `bytesPerSecond` (0: unthrottled), one after the
// other onto the same card file; the last one's figures. From the second on, the card's file
// reuses the memory the first one grew, so only the copy itself is measured.
CopyRun stage(const std::vector<std::uint8_t>& image, std::uint64_t bytesPerSecond, int runs = 1) {
    CopyRun run;
    gRun = &run;
    kit::KitSimulation sim;
    sim::machines::ProgramInfo program;
    program.id = "staging-bench";
    program.entry = &stagingProgram;
    program.importsRapi = true;
    sim.programs().add(program);
    auto& pcFiles = static_cast<sim::fs::MemoryFileSystem&>(sim.pc().files());
    pcFiles.writeFile(u"\\Program Files\\Talvik\\Bench.exe",
                      sim::machines::makeProgramImage("staging-bench"));
    pcFiles.writeFile(kImagePath, image);
    sim.handheld().devices()->card.setFreeBytes(2ull * kImageBytes);
    sim.cradleLink().setBytesPerSecond(bytesPerSecond);
    for (int i = 0; i < runs; ++i) {
        // A program that does not start leaves the run's result NotConnected, which the
        // benchmark reports as a failed copy.
        sim.pc().startProcess(u"\\Program Files\\Talvik\\Bench.exe", u"").ignore();
        sim.runUntilIdle(sim::kernel::seconds(24 * 3600));
    }
    gRun = nullptr;
    return run;
}

std::vector<std::uint8_t> makeImage() {
    std::vector<std::uint8_t> image(kImageBytes);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 131 + (i >> 12));
    }
    return image;
}

// `runs` 1: the card file grows into new memory, as a real first staging does. 2: the second
// staging onto the same file, whose memory the first one already touched.
void BM_StagingUnthrottled(benchmark::State& state) {
    const int runs = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t> image = makeImage();
    std::vector<std::uint8_t> plain(kImageBytes);
    double copySeconds = 0, memcpySeconds = 0, freshSeconds = 0;
    std::size_t allocations = 0;
    std::size_t programAllocations = 0;
    for (auto _ : state) {
        const CopyRun run = stage(image, 0, runs);
        if (run.result != desktop::LinkResult::CopyDone) {
            state.SkipWithError("the copy failed");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(plain.data(), image.data(), image.size());
        benchmark::DoNotOptimize(plain.data());
        benchmark::ClobberMemory();
        memcpySeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto freshStart = std::chrono::steady_clock::now();
        auto* fresh = static_cast<std::uint8_t*>(std::malloc(kImageBytes));
        if (fresh == nullptr) {
            state.SkipWithError("no memory for the plain copy");
            return;
        }
        std::memcpy(fresh, image.data(), image.size());
        benchmark::DoNotOptimize(fresh);
        benchmark::ClobberMemory();
        freshSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - freshStart).count();
        std::free(fresh);
        copySeconds += run.seconds;
        allocations += run.allocations;
        programAllocations += run.programAllocations;
        state.SetIterationTime(run.seconds);
    }
    const double mib = static_cast<double>(kImageBytes) / (1 << 20) * state.iterations();
    state.counters["staging MiB/s"] = mib / copySeconds;
    state.counters["memcpy MiB/s"] = mib / memcpySeconds;
    state.counters["staging/memcpy"] = memcpySeconds / copySeconds;
    state.counters["fresh memcpy MiB/s"] = mib / freshSeconds;
    state.counters["staging/fresh memcpy"] = freshSeconds / copySeconds;
    const double blocks = static_cast<double>(kBlocks) * static_cast<double>(state.iterations());
    state.counters["allocs/block"] = static_cast<double>(allocations) / blocks;
    state.counters["program_allocs/block"] = static_cast<double>(programAllocations) / blocks;
}
BENCHMARK(BM_StagingUnthrottled)
    ->ArgName("runs")
    ->Arg(1)
    ->Arg(2)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_StagingThrottled(benchmark::State& state) {
    const std::vector<std::uint8_t> image = makeImage();
    const auto speed = static_cast<std::uint64_t>(state.range(0));
    double virtualSeconds = 0;
    for (auto _ : state) {
        const CopyRun run = stage(image, speed);
        if (run.result != desktop::LinkResult::CopyDone) {
            state.SkipWithError("the copy failed");
            return;
        }
        virtualSeconds = static_cast<double>(run.virtualTime) / 1e6;
    }
    const double expected = static_cast<double>(kImageBytes) / static_cast<double>(speed);
    state.counters["virtual s"] = virtualSeconds;
    state.counters["size/speed s"] = expected;
    state.counters["virtual/expected"] = virtualSeconds / expected;
}
// 1 MiB/s and 8 MiB/s.
BENCHMARK(BM_StagingThrottled)
    ->Arg(1 << 20)
    ->Arg(8 << 20)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
