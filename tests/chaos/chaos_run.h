#pragma once
// One chaos run: a fresh world, a journey through it, the checks of the end of the run; and the
// command that replays a run.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/chaos/fault_tally.h"
#include "tests/chaos/journeys.h"

namespace chaos {

struct RunOutcome {
    std::vector<std::string> violations;
    FaultTally faults;
    // How the run ended where that varies with the faults (the update status's last value).
    FaultTally endings;
    // Barcodes the engine handed over, and the virtual time the run took.
    std::size_t barcodes = 0;
    std::uint64_t virtualSeconds = 0;
    // With `trace`: a digest of every platform call of the run (its virtual time to the
    // microsecond, its thread, its name and argument, in order) and of the text typed.
    std::uint64_t traceDigest = 0;
    std::size_t tracedCalls = 0;
};

RunOutcome runJourney(const Journey& journey, std::uint64_t seed, bool trace = false);

// The shell command that runs this journey with this seed alone.
std::string replayCommand(std::string_view journey, std::uint64_t seed);

}  // namespace chaos
