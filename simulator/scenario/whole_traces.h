#pragma once
// The handheld's traces as a scenario reads them whole (the wire trace, the key events, the
// debug output, the note's text), though the simulated world keeps only the newest part of each
// in a ring of its own.
//
// For each trace the script reads whole (a command of kWholeReaders: save wire, expect wire,
// expect debug, expect typed, ...), a run spools what leaves the ring to a file in a temporary
// folder of its own, made unique by mkdtemp and removed at the end; the whole trace is that file
// followed by what the ring still keeps. Nothing is spooled for a trace no command reads whole,
// and nothing is written at all while the rings still hold everything.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "sim/machines/machine.h"
#include "simulator/scenario/scenario_step.h"
#include "simulator/scenario/spool_file.h"

namespace simulator {

class ScenarioContext;

enum class Trace : unsigned { Wire = 1, Keys = 2, Debug = 4, Typed = 8 };

// The traces the steps read whole, as a set of Trace bits.
unsigned tracesReadWhole(std::span<const ScenarioStep> steps);

class TraceSpools {
public:
    // Makes the folder and a spool for each trace of `traces`, and gives the handheld's rings
    // their spills. error() says what could not be made.
    TraceSpools(sim::machines::Machine& handheld, unsigned traces);
    // Takes the spills back from the rings and removes the folder.
    ~TraceSpools();
    TraceSpools(const TraceSpools&) = delete;
    TraceSpools& operator=(const TraceSpools&) = delete;

    const std::string& error() const { return error_; }
    // The trace's spool, or null when the script does not read it whole.
    SpoolFile* spool(Trace trace) const;

private:
    class NotesToSpool;

    sim::machines::Machine& handheld_;
    std::filesystem::path folder_;
    std::string error_;
    std::unique_ptr<SpoolFile> wire_;
    std::unique_ptr<SpoolFile> keys_;
    std::unique_ptr<SpoolFile> debug_;
    std::unique_ptr<SpoolFile> typed_;
    std::unique_ptr<NotesToSpool> notes_;
    std::string line_;  // one record's line on its way to a spool
};

// One whole trace: the spooled part, then what the ring keeps, as text.
class WholeTrace {
public:
    using Sink = std::function<void(std::string_view)>;

    static WholeTrace wire(ScenarioContext& context);
    static WholeTrace keys(ScenarioContext& context);
    static WholeTrace debug(ScenarioContext& context);
    static WholeTrace typed(ScenarioContext& context);

    // Empty when the whole trace can be read; otherwise what is missing ("the first 120 key
    // events are no longer kept").
    const std::string& missing() const { return missing_; }
    // Hands over the whole text in pieces; false when part of it is missing or unreadable.
    bool pieces(const Sink& piece) const;
    // Hands over the whole text a line at a time, without the line ends; the same.
    bool lines(const Sink& line) const;

private:
    using Kept = std::function<void(const Sink& line)>;
    WholeTrace(SpoolFile* spool, std::uint64_t left, std::string_view what, Kept kept,
               bool byLines);

    SpoolFile* spool_;
    Kept kept_;  // each kept record's line, or the kept text as one piece
    bool byLines_;
    std::string missing_;
};

}  // namespace simulator
