// Seeded chaos runs of whole journeys: each journey's short batch on every test run, one seed
// alone with TALVIK_CHAOS_SEED=N, a soak of N seeds a journey with TALVIK_CHAOS_SOAK=N (from
// TALVIK_CHAOS_FIRST_SEED, 1 by default), which prints its figures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/chaos/chaos_run.h"

namespace chaos {
namespace {

constexpr std::uint64_t kShortBatch = 25;

std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

class ChaosRuns : public ::testing::TestWithParam<std::string_view> {};

TEST_P(ChaosRuns, HoldTheirInvariants) {
    const Journey* journey = findJourney(GetParam());
    ASSERT_NE(journey, nullptr);
    const std::uint64_t only = environmentNumber("TALVIK_CHAOS_SEED", 0);
    const std::uint64_t soak = environmentNumber("TALVIK_CHAOS_SOAK", 0);
    const std::uint64_t first = only != 0 ? only : environmentNumber("TALVIK_CHAOS_FIRST_SEED", 1);
    const std::uint64_t runs = only != 0 ? 1 : (soak != 0 ? soak : kShortBatch);

    FaultTally faults;
    FaultTally endings;
    std::uint64_t failed = 0;
    std::uint64_t violations = 0;
    std::uint64_t barcodes = 0;
    std::uint64_t virtualSeconds = 0;
    for (std::uint64_t seed = first; seed < first + runs; ++seed) {
        const RunOutcome outcome = runJourney(*journey, seed);
        faults.merge(outcome.faults);
        endings.merge(outcome.endings);
        barcodes += outcome.barcodes;
        virtualSeconds += outcome.virtualSeconds;
        if (outcome.violations.empty()) {
            continue;
        }
        ++failed;
        violations += outcome.violations.size();
        std::string report;
        for (const std::string& violation : outcome.violations) {
            report += "\n  " + violation;
        }
        ADD_FAILURE() << journey->name << " seed " << seed << ":" << report
                      << "\nreplay: " << replayCommand(journey->name, seed);
    }
    if (soak != 0 || only != 0) {
        std::cout << "chaos " << journey->name << ": runs " << runs << " (seeds " << first << " to "
                  << first + runs - 1 << "), " << virtualSeconds << " s of virtual time, "
                  << barcodes << " barcodes handed over, faults injected " << faults.total()
                  << ", violations " << violations << " in " << failed
                  << " runs\n  faults: " << faults.text() << "\n";
        if (endings.total() != 0) {
            std::cout << "  endings: " << endings.text() << "\n";
        }
    }
}

std::vector<std::string_view> journeyNames() {
    std::vector<std::string_view> names;
    for (const Journey& journey : journeys()) {
        names.push_back(journey.name);
    }
    return names;
}

INSTANTIATE_TEST_SUITE_P(Journeys, ChaosRuns, ::testing::ValuesIn(journeyNames()),
                         [](const auto& journey) { return std::string(journey.param); });

}  // namespace
}  // namespace chaos
