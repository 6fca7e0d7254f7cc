/*
 * Runs one journey in a new world made from the seed, has Codewick exit, checks the end state and
 * copies the figures into a RunOutcome that outlives the world. The exit comes before the checks
 * and the digest, so both cover the way the programs end. The digest condenses the scheduler's
 * trace and the typed text into one number, by which two runs can be compared. A replay command
 * for a seed is built here too, from the path of the running binary and the test's full name.
 */
#include "tests/chaos/chaos_run.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string_view>
#include <system_error>

#include "tests/chaos/chaos_invariants.h"
#include "tests/chaos/chaos_world.h"

namespace chaos {

namespace {

// What a replayed run did: the update status's writes, the text typed, every packet on the
// serial line, the programs and how they ended, the handheld's debug output.
void describeRun(ChaosWorld& world, std::ostream& out) {
    out << "update status writes:";
    for (const std::uint32_t value : world.updateStatusWrites()) {
        out << " " << value;
    }
    out << "\ntyped: " << world.typedText() << "\n"
        << world.handheld().serialLine()->trace().text();
    for (sim::machines::Machine* machine : {&world.handheld(), &world.pc()}) {
        for (const auto& process : machine->processes()) {
            out << machine->name() << " " << process->name()
                << (process->ended() ? " ended" : " running")
                << (process->terminated() ? " (killed)" : "") << ", "
                << process->handlesOpenAtEnd().size() << " handles open at its end\n";
        }
    }
    for (const auto& line : world.handheld().debugLog().texts()) {
        out << std::string(line.begin(), line.end());
    }
}

// FNV-1a over the bytes of each value.
class Digest {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            // FNV-1a takes the xor before the multiplication, and the product wraps at 64 bits.
            // Each step depends on the one before, so the same calls in another order give another
            // digest.
            value_ = (value_ ^ bytes[i]) * 0x100000001B3ull;
        }
    }
    // Hashes the object's own bytes, which suits plain numbers. A std::string or a char pointer
    // passed here would have its address hashed, which differs from run to run; that is why the
    // callers wrap text in std::string_view to reach the overload below.
    template <class T>
    void add(const T& value) {
        add(&value, sizeof value);
    }
    void add(std::string_view text) { add(text.data(), text.size()); }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

}  // namespace

RunOutcome runJourney(const Journey& journey, std::uint64_t seed, bool trace) {
    ChaosWorld world(seed, trace);
    journey.run(world);
    // Whatever the journey left running ends now, so every program's end is checked too.
    world.exitCodewick();
    RunOutcome outcome;
    outcome.violations = checkEndOfRun(world);
    outcome.faults = world.faults();
    // The last value written decides the ending: writes that stop at 500 count as "update status
    // 500", and a last value other than 500 or 1000 as left at a step. A run without writes adds
    // no ending.
    if (const auto& writes = world.updateStatusWrites(); !writes.empty()) {
        outcome.endings.add(writes.back() == 500    ? "update status 500"
                            : writes.back() == 1000 ? "update status 1000"
                                                    : "update status left at a step");
    }
    outcome.barcodes = world.engine().deliveredBarcodes().size();
    // Microseconds to whole seconds, rounded down: 1999999 becomes 1.
    outcome.virtualSeconds = world.sim().scheduler().now() / 1000000;
    if (trace) {
        Digest digest;
        for (const sim::kernel::TraceRecord& record : world.sim().scheduler().trace()) {
            digest.add(record.time);
            digest.add(record.thread);
            digest.add(std::string_view(record.call));
            digest.add(record.argument);
        }
        digest.add(std::string_view(world.typedText()));
        outcome.traceDigest = digest.value();
        outcome.tracedCalls = world.sim().scheduler().trace().size();
    }
    // Being set is enough, even to an empty value.
    if (std::getenv("TALVIK_CHAOS_VERBOSE") != nullptr) {
        describeRun(world, std::cerr);
    }
    return outcome;
}

std::string replayCommand(std::string_view journey, std::uint64_t seed) {
    // The binary's whole path, so the command works from any folder (CTest runs it elsewhere).
    std::error_code error;
    // On Linux this link names the running executable. Where it cannot be read, the fallback is a
    // relative path, which works from the folder above build.
    std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        binary = "build/tests/test_chaos";
    }
    // The filter must match the suite prefix, fixture and test name in chaos_test.cpp, and the
    // journey's name as the parameter name; renaming one of them there needs the same change here.
    // The quotes keep the shell from reading the filter.
    return "TALVIK_CHAOS_SEED=" + std::to_string(seed) + " " + binary.string() +
           " --gtest_filter='Journeys/ChaosRuns.HoldTheirInvariants/" + std::string(journey) + "'";
}

}  // namespace chaos
