#pragma once
// Many chaos runs at once. A simulation is one host thread (its simulated threads are fibers on
// it), so the seeds of a batch spread over host threads, each running one world at a time:
// TALVIK_CHAOS_JOBS of them, every core the process may use by default. The outcomes come back
// in the order of the seeds, so a batch reports the same whatever ran where.
//
// For more than one machine a soak takes a shard, `--shard K/N` or TALVIK_CHAOS_SHARD=K/N (K
// from 0 to N-1): of the soak's seeds first, first + 1, ... it takes first + K, first + K + N,
// first + K + 2N, ..., so N machines with K = 0 to N-1 run the whole soak between them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/chaos/chaos_run.h"
#include "tests/chaos/journeys.h"

namespace chaos {

struct Shard {
    std::uint64_t index = 0;
    std::uint64_t count = 1;
};

// "K/N" with N at least 1 and K below N; false for anything else.
bool parseShard(std::string_view text, Shard& shard);
// The shard asked for by `--shard K/N` (or `--shard=K/N`) among `arguments`, else by
// `environment` (TALVIK_CHAOS_SHARD's value, may be null), else the whole soak. False with
// `error` set when the one given is malformed.
bool chooseShard(const std::vector<std::string>& arguments, const char* environment,
                 Shard& shard, std::string& error);
// The seeds of [first, first + runs) the shard takes, in order.
std::vector<std::uint64_t> shardSeeds(std::uint64_t first, std::uint64_t runs, Shard shard);

// TALVIK_CHAOS_JOBS when set to a number from 1 up, else the cores this process may run on.
unsigned chaosJobs();

struct BatchResult {
    std::vector<RunOutcome> outcomes;  // one per seed, in the seeds' order
    double seconds = 0;                // wall time of the whole batch
    unsigned jobs = 0;                 // host threads it ran on
    double runsPerSecond() const {
        return seconds > 0 ? static_cast<double>(outcomes.size()) / seconds : 0;
    }
};

// Runs the journey once per seed on up to `jobs` host threads (on the calling thread alone for
// one job). A run that throws comes back with the exception as its violation.
BatchResult runBatch(const Journey& journey, const std::vector<std::uint64_t>& seeds,
                     unsigned jobs, bool trace = false);

}  // namespace chaos
