/*
 * Picks the seeds and the number of host threads for a batch of chaos runs, then runs them. A
 * shard read from the arguments or the environment becomes a list of seeds, and the workers of
 * runBatch draw indexes into that list from one atomic counter. Each outcome goes to the slot of
 * its seed, so the workers need no lock and the order of finishing does not show.
 */
#include "tests/chaos/chaos_batch.h"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <thread>

namespace chaos {

namespace {

// The whole text must be digits that fit: "12" passes, while "12x", "+1" and "" fail. After a
// failure `value` may still have changed, as to 12 for "12x".
bool parseNumber(std::string_view text, std::uint64_t& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc{} && stop == end && !text.empty();
}

// An exception leaving a worker's thread function would end the process, so it becomes a violation
// of this run alone and the other seeds go on.
RunOutcome runGuarded(const Journey& journey, std::uint64_t seed, bool trace) {
    try {
        return runJourney(journey, seed, trace);
    } catch (const std::exception& e) {
        RunOutcome outcome;
        outcome.violations.push_back(std::string("the run threw: ") + e.what());
        return outcome;
    } catch (...) {
        RunOutcome outcome;
        outcome.violations.emplace_back("the run threw something other than an exception");
        return outcome;
    }
}

// Every run builds a world and frees it whole at its end. By default the allocator gives the
// memory of large frees back to the system at once and maps it again for the next run; on
// several host threads at a time that churn (and the page faults and TLB flushes behind it) cost
// more than the runs themselves. Kept instead, the next run on the thread takes it again.
void keepFreedMemoryForTheNextRun() {
    // The settings hold for the whole process, so a static makes them once. The thresholds are 32
    // MiB for giving a block its own mapping and 256 MiB of free heap top before trimming.
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        return true;
    }();
    (void)kept;
}

}  // namespace

bool parseShard(std::string_view text, Shard& shard) {
    const std::size_t slash = text.find('/');
    Shard parsed;
    // A second slash fails too: in "1/2/3" the count would be "2/3". `shard` is written only after
    // all checks pass.
    if (slash == std::string_view::npos || !parseNumber(text.substr(0, slash), parsed.index) ||
        !parseNumber(text.substr(slash + 1), parsed.count) || parsed.count == 0 ||
        parsed.index >= parsed.count) {
        return false;
    }
    shard = parsed;
    return true;
}

bool chooseShard(const std::vector<std::string>& arguments, const char* environment,
                 Shard& shard, std::string& error) {
    std::string given;
    std::string from;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--shard") {
            if (i + 1 == arguments.size()) {
                error = "--shard wants K/N (K from 0 to N-1)";
                return false;
            }
            given = arguments[i + 1];
            from = "--shard";
        } else if (arguments[i].rfind("--shard=", 0) == 0) {
            given = arguments[i].substr(8);
            from = "--shard";
        }
    }
    // `from`, not `given`, tells whether an argument was there: "--shard=" has an empty value and
    // must fail below rather than fall back to the environment. Of several arguments the last
    // wins.
    if (from.empty() && environment != nullptr && *environment != '\0') {
        given = environment;
        from = "TALVIK_CHAOS_SHARD";
    }
    shard = {};
    if (from.empty()) {
        return true;
    }
    if (!parseShard(given, shard)) {
        error = from + " " + given + ": wants K/N with N at least 1 and K from 0 to N-1";
        return false;
    }
    return true;
}

std::vector<std::uint64_t> shardSeeds(std::uint64_t first, std::uint64_t runs, Shard shard) {
    std::vector<std::uint64_t> seeds;
    // With first 100, 10 runs and shard 1/4 the offsets are 1, 5 and 9, giving seeds 101, 105 and
    // 109. An index of `runs` or more gives no seeds.
    for (std::uint64_t offset = shard.index; offset < runs; offset += shard.count) {
        seeds.push_back(first + offset);
    }
    return seeds;
}

unsigned chaosJobs() {
    if (const char* text = std::getenv("TALVIK_CHAOS_JOBS"); text != nullptr && *text != '\0') {
        std::uint64_t jobs = 0;
        // Zero or malformed text is passed over and the cores decide. The cap comes before the
        // cast, so a huge number cannot wrap to a small one.
        if (parseNumber(text, jobs) && jobs > 0) {
            return static_cast<unsigned>(std::min<std::uint64_t>(jobs, 4096));
        }
    }
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&cores));
    }
    // hardware_concurrency may return 0 when it cannot tell, hence the floor of 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

BatchResult runBatch(const Journey& journey, const std::vector<std::uint64_t>& seeds,
                     unsigned jobs, bool trace) {
    using Clock = std::chrono::steady_clock;
    keepFreedMemoryForTheNextRun();
    BatchResult result;
    result.outcomes.resize(seeds.size());
    // There are never more threads than seeds: 16 jobs for 3 seeds give 3. The inner max keeps the
    // upper bound at 1 for an empty batch, as clamp needs its bounds in order.
    result.jobs = static_cast<unsigned>(
        std::clamp<std::size_t>(jobs, 1, std::max<std::size_t>(seeds.size(), 1)));
    const auto start = Clock::now();
    if (result.jobs == 1) {
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            result.outcomes[i] = runGuarded(journey, seeds[i], trace);
        }
    } else {
        // Each host thread takes the next seed not yet taken: one world at a time on each.
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> workers;
        workers.reserve(result.jobs);
        for (unsigned j = 0; j < result.jobs; ++j) {
            workers.emplace_back([&] {
                // The increment gives each index to one worker. Every worker stops on its first
                // index past the end, so 8 seeds on 3 workers leave the counter at 11.
                for (std::size_t i = next++; i < seeds.size(); i = next++) {
                    result.outcomes[i] = runGuarded(journey, seeds[i], trace);
                }
            });
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result;
}

}  // namespace chaos
