#include "tests/chaos/chaos_run.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "tests/chaos/chaos_invariants.h"
#include "tests/chaos/chaos_world.h"

namespace chaos {

RunOutcome runJourney(const Journey& journey, std::uint64_t seed) {
    ChaosWorld world(seed);
    journey.run(world);
    // Whatever the journey left running ends now, so every program's end is checked too.
    world.exitCodewick();
    RunOutcome outcome;
    outcome.violations = checkEndOfRun(world);
    outcome.faults = world.faults();
    if (const auto& writes = world.updateStatusWrites(); !writes.empty()) {
        outcome.endings.add(writes.back() == 500    ? "update status 500"
                            : writes.back() == 1000 ? "update status 1000"
                                                    : "update status left at a step");
    }
    outcome.barcodes = world.engine().deliveredBarcodes().size();
    outcome.virtualSeconds = world.sim().scheduler().now() / 1000000;
    if (std::getenv("TALVIK_CHAOS_VERBOSE") != nullptr) {
        std::cerr << "status writes: " << world.updateStatusWrites().size() << "\n";
        std::cerr << "typed: " << world.typedText() << "\n"
                  << world.handheld().serialLine()->trace().text();
        for (sim::machines::Machine* machine : {&world.handheld(), &world.pc()}) {
            for (const auto& process : machine->processes()) {
                std::cerr << machine->name() << " " << process->name()
                          << (process->ended() ? " ended" : " running")
                          << (process->terminated() ? " (killed)" : "") << ", "
                          << process->handlesOpenAtEnd().size() << " handles open at its end\n";
            }
        }
        for (const auto& line : world.handheld().debugLog().texts()) {
            std::cerr << std::string(line.begin(), line.end());
        }
    }
    return outcome;
}

std::string replayCommand(std::string_view journey, std::uint64_t seed) {
    std::error_code error;
    std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto relative = std::filesystem::relative(binary, error);
        if (!error && !relative.empty()) {
            binary = relative;
        }
    } else {
        binary = "build/tests/test_chaos";
    }
    return "TALVIK_CHAOS_SEED=" + std::to_string(seed) + " " + binary.string() +
           " --gtest_filter='Journeys/ChaosRuns.HoldTheirInvariants/" + std::string(journey) + "'";
}

}  // namespace chaos
