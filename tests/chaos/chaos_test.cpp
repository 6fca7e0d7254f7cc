// Seeded chaos runs of whole journeys: each journey's short batch on every test run, one seed
// alone with TALVIK_CHAOS_SEED=N, a soak of N seeds a journey with TALVIK_CHAOS_SOAK=N (from
// TALVIK_CHAOS_FIRST_SEED, 1 by default), which prints its figures. The runs of a batch spread
// over TALVIK_CHAOS_JOBS host threads (every core by default); a soak may take a shard of its
// seeds, `--shard K/N` or TALVIK_CHAOS_SHARD=K/N (chaos_batch.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/chaos/chaos_batch.h"
#include "tests/chaos/chaos_run.h"

namespace chaos {
namespace {

constexpr std::uint64_t kShortBatch = 25;

// An unset or empty variable gives the fallback. Text that does not start with a number gives 0,
// which the callers below take as not set for the seed and the soak.
std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The runs of the whole binary, for the soak's last line.
struct Totals {
    std::uint64_t runs = 0;
    double seconds = 0;
};
// A static inside a function is built at its first use, so it does not depend on the order in
// which the file's globals are set up.
Totals& totals() {
    static Totals all;
    return all;
}

// googletest calls TearDown once after the last test, when each journey has added its share to the
// totals. A single run prints no total, and neither does a run without a soak.
class SoakTotals : public ::testing::Environment {
public:
    void TearDown() override {
        if (totals().runs > 1 && environmentNumber("TALVIK_CHAOS_SOAK", 0) != 0) {
            std::cout << "chaos: " << totals().runs << " runs in "
                      << fixed(totals().seconds, 1) << " s, "
                      << fixed(static_cast<double>(totals().runs) / totals().seconds, 1)
                      << " runs per second\n";
        }
    }
};
// Registered while globals are initialized, before the tests start. googletest takes ownership of
// the object and deletes it, so it must not be deleted here.
const auto* const kSoakTotals = ::testing::AddGlobalTestEnvironment(new SoakTotals);

// The parameter is a journey's name, which the test looks up again with findJourney.
class ChaosRuns : public ::testing::TestWithParam<std::string_view> {};

TEST_P(ChaosRuns, HoldTheirInvariants) {
    const Journey* journey = findJourney(GetParam());
    ASSERT_NE(journey, nullptr);
    const std::uint64_t only = environmentNumber("TALVIK_CHAOS_SEED", 0);
    const std::uint64_t soak = environmentNumber("TALVIK_CHAOS_SOAK", 0);
    // A single seed wins over the soak and the first seed. TALVIK_CHAOS_SEED=7 runs seed 7 alone,
    // a soak of 1000 from first seed 500 covers 500 to 1499, and with nothing set the batch is
    // seeds 1 to 25. Zero counts as not set, so seed 0 cannot be asked for alone.
    const std::uint64_t first = only != 0 ? only : environmentNumber("TALVIK_CHAOS_FIRST_SEED", 1);
    const std::uint64_t runs = only != 0 ? 1 : (soak != 0 ? soak : kShortBatch);
    Shard shard;
    std::string error;
    // The test body has no argv of its own, so the command line comes from googletest's copy. A
    // malformed shard fails the test instead of quietly running other seeds.
    ASSERT_TRUE(chooseShard(::testing::internal::GetArgvs(), std::getenv("TALVIK_CHAOS_SHARD"),
                            shard, error))
        << error;
    // A replayed seed must run whatever shard is set: with one seed in the range, shard 1/3 would
    // get none.
    if (only != 0) {
        shard = {};
    }
    const std::vector<std::uint64_t> seeds = shardSeeds(first, runs, shard);

    const BatchResult batch = runBatch(*journey, seeds, chaosJobs());
    FaultTally faults;
    FaultTally endings;
    std::uint64_t failed = 0;
    std::uint64_t violations = 0;
    std::uint64_t barcodes = 0;
    std::uint64_t virtualSeconds = 0;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        // Outcomes stand in the order of the seeds, whichever host thread ran them, so index i
        // pairs a result with its seed.
        const RunOutcome& outcome = batch.outcomes[i];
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
        // ADD_FAILURE does not end the test, so each failing seed gets its own report and replay
        // command, and the totals below are still added.
        ADD_FAILURE() << journey->name << " seed " << seeds[i] << ":" << report
                      << "\nreplay: " << replayCommand(journey->name, seeds[i]);
    }
    // Added before the early return, so short batches count as well.
    totals().runs += seeds.size();
    totals().seconds += batch.seconds;
    const std::string pace = fixed(batch.seconds, 2) + " s on " + std::to_string(batch.jobs) +
                             " host threads, " + fixed(batch.runsPerSecond(), 1) +
                             " runs per second";
    if (soak == 0 && only == 0) {
        std::cout << "chaos " << journey->name << ": runs " << seeds.size() << " in " << pace
                  << "\n";
        return;
    }
    // The range names the whole soak, also when this process runs one shard of it. With first seed
    // 1 and shard 2/5, the text goes on with "every 5th from 3".
    std::string which = "seeds " + std::to_string(first) + " to " +
                        std::to_string(first + runs - 1);
    if (shard.count > 1) {
        which = "shard " + std::to_string(shard.index) + "/" + std::to_string(shard.count) +
                " of " + which + ": every " + std::to_string(shard.count) + "th from " +
                std::to_string(first + shard.index);
    }
    std::cout << "chaos " << journey->name << ": runs " << seeds.size() << " (" << which
              << ") in " << pace << ", " << virtualSeconds << " s of virtual time, " << barcodes
              << " barcodes handed over, faults injected " << faults.total() << ", violations "
              << violations << " in " << failed << " runs\n  faults: " << faults.text() << "\n";
    // Journeys in which the update status is never written have no endings to print.
    if (endings.total() != 0) {
        std::cout << "  endings: " << endings.text() << "\n";
    }
}

// The views do not copy the names, so the journeys' names must stay in place until the last test
// has run.
std::vector<std::string_view> journeyNames() {
    std::vector<std::string_view> names;
    for (const Journey& journey : journeys()) {
        names.push_back(journey.name);
    }
    return names;
}

// googletest accepts only letters, digits and underscores in a parameter name and wants each to be
// unique, so a journey's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Journeys, ChaosRuns, ::testing::ValuesIn(journeyNames()),
                         [](const auto& journey) { return std::string(journey.param); });

// A seed replays the same run to the microsecond and to the order of every platform call, run
// alone or beside other runs on other host threads; another seed runs otherwise.
TEST(ChaosBatches, RunASeedTheSameWayAloneOrSideBySide) {
    const std::vector<std::uint64_t> seeds = {1, 2, 3, 4, 5, 6};
    for (const Journey& journey : journeys()) {
        const BatchResult alone = runBatch(journey, seeds, 1, true);
        const BatchResult sideBySide = runBatch(journey, seeds, 3, true);
        // Runs the first seed once more after the two batches; an equal digest shows that the
        // earlier runs left nothing behind in the process that changes it.
        const BatchResult again = runBatch(journey, {seeds[0]}, 1, true);
        // Without three jobs really at work, the comparison would say nothing about runs side by
        // side.
        ASSERT_EQ(sideBySide.jobs, 3u);
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            const RunOutcome& a = alone.outcomes[i];
            const RunOutcome& b = sideBySide.outcomes[i];
            // Guards against an empty trace, with which the equal digests below would prove
            // nothing.
            EXPECT_GT(a.tracedCalls, 100u) << journey.name << " seed " << seeds[i];
            EXPECT_EQ(a.tracedCalls, b.tracedCalls) << journey.name << " seed " << seeds[i];
            EXPECT_EQ(a.traceDigest, b.traceDigest) << journey.name << " seed " << seeds[i];
            // The violations need to be the same, not absent; whether a run holds its invariants
            // is for ChaosRuns to tell.
            EXPECT_EQ(a.violations, b.violations) << journey.name << " seed " << seeds[i];
            EXPECT_EQ(a.faults.text(), b.faults.text()) << journey.name << " seed " << seeds[i];
            EXPECT_EQ(a.virtualSeconds, b.virtualSeconds) << journey.name << " seed " << seeds[i];
        }
        EXPECT_EQ(again.outcomes[0].traceDigest, alone.outcomes[0].traceDigest) << journey.name;
        EXPECT_NE(alone.outcomes[0].traceDigest, alone.outcomes[1].traceDigest) << journey.name;
    }
}

TEST(ChaosBatches, ShardsSplitTheSoaksSeedsBetweenThem) {
    Shard shard;
    ASSERT_TRUE(parseShard("3/8", shard));
    EXPECT_EQ(shard.index, 3u);
    EXPECT_EQ(shard.count, 8u);
    // The index counts from 0 and must be below the count, the count must not be 0, and both must
    // be bare digits with nothing after them.
    for (const char* bad : {"8/8", "1/0", "0", "/4", "1/", "a/4", "1/4x", "-1/4", ""}) {
        EXPECT_FALSE(parseShard(bad, shard)) << bad;
    }
    // The shards of a soak take every seed once, each seed first + K + i * N.
    std::vector<int> taken(101, 0);
    // 101 is not a multiple of 7, so the shards differ in size: 0 to 2 get 15 seeds and 3 to 6 get
    // 14.
    for (std::uint64_t k = 0; k < 7; ++k) {
        for (const std::uint64_t seed : shardSeeds(5, 101, {k, 7})) {
            // These bounds are ASSERTs because seed - 5 indexes taken below.
            ASSERT_GE(seed, 5u);
            ASSERT_LT(seed, 106u);
            EXPECT_EQ((seed - 5) % 7, k);
            ++taken[seed - 5];
        }
    }
    // Counts the entries that are exactly 1, so a seed left out and a seed taken twice both show.
    EXPECT_EQ(std::count(taken.begin(), taken.end(), 1), 101);

    std::string error;
    ASSERT_TRUE(chooseShard({"test_chaos", "--shard", "2/5"}, "1/3", shard, error));
    EXPECT_EQ(shard.index, 2u);  // the argument before the environment
    ASSERT_TRUE(chooseShard({"test_chaos", "--shard=4/5"}, nullptr, shard, error));
    EXPECT_EQ(shard.index, 4u);
    ASSERT_TRUE(chooseShard({"test_chaos"}, "1/3", shard, error));
    EXPECT_EQ(shard.count, 3u);
    ASSERT_TRUE(chooseShard({"test_chaos"}, nullptr, shard, error));
    EXPECT_EQ(shard.count, 1u);
    // A bad argument is an error that quotes the argument, not a reason to fall back to the whole
    // soak; a --shard without a value fails too.
    EXPECT_FALSE(chooseShard({"test_chaos", "--shard", "5/5"}, nullptr, shard, error));
    EXPECT_NE(error.find("--shard 5/5"), std::string::npos) << error;
    EXPECT_FALSE(chooseShard({"test_chaos", "--shard"}, nullptr, shard, error));
}

}  // namespace
}  // namespace chaos
