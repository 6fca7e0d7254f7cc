/*
 * Joins two halves of each trace: the records a ring has dropped, caught in a file as they leave,
 * and the records the ring still holds. tracesReadWhole() picks the traces from the script's
 * steps, TraceSpools makes their files and hooks a spill on each ring, and WholeTrace later reads
 * the file first and the ring second, which keeps the records oldest first. The spills must be
 * hooked before a ring starts to drop, because records dropped earlier are in neither half.
 * Spooled and kept records go through the same formatting, so the seam does not show.
 */
#include "simulator/scenario/whole_traces.h"

#include <stdlib.h>

#include <system_error>

#include "simulator/scenario/expect_commands.h"
#include "simulator/scenario/machine_text.h"
#include "simulator/scenario/output_commands.h"
#include "simulator/scenario/scenario_context.h"

namespace simulator {
namespace {

struct WholeReader {
    StepHandler handler;
    Trace trace;
};

// The commands that read a trace whole. Showing one is not among them: the transcript shows
// what the ring keeps.
constexpr WholeReader kWholeReaders[] = {
    {&saveWire, Trace::Wire},
    {&expectWire, Trace::Wire},
    {&expectNoWire, Trace::Wire},
    {&expectWireTimes, Trace::Wire},
    {&saveKeys, Trace::Keys},
    {&saveDebug, Trace::Debug},
    {&expectDebug, Trace::Debug},
    {&expectNoDebug, Trace::Debug},
    {&expectTyped, Trace::Typed},
    {&expectTypedFile, Trace::Typed},
};

unsigned bit(Trace trace) { return static_cast<unsigned>(trace); }

std::string plural(std::uint64_t n, std::string_view what) {
    return std::to_string(n) + " " + std::string(what);
}

}  // namespace

// Compares handler addresses, so a command counts by the function it runs, not by its name. Steps
// that run saveWire and expectDebug give 1 | 4 = 5; steps with no listed handler give 0, and then
// TraceSpools makes no folder and hooks nothing.
unsigned tracesReadWhole(std::span<const ScenarioStep> steps) {
    unsigned traces = 0;
    for (const ScenarioStep& step : steps) {
        for (const WholeReader& reader : kWholeReaders) {
            if (step.command->handler == reader.handler) {
                traces |= bit(reader.trace);
            }
        }
    }
    return traces;
}

// The note's oldest text, as it leaves memory, into its spool.
class TraceSpools::NotesToSpool final : public sim::hw::NotesSpill {
public:
    explicit NotesToSpool(SpoolFile& spool) : spool_(spool) {}
    void append(std::string_view oldest) override { spool_.append(oldest); }
    void removeLast() override { spool_.removeLast(); }
    void clear() override { spool_.clear(); }

private:
    SpoolFile& spool_;
};

TraceSpools::TraceSpools(sim::machines::Machine& handheld, unsigned traces) : handheld_(handheld) {
    if (traces == 0) {
        return;
    }
    std::error_code failure;
    std::string pattern = (std::filesystem::temp_directory_path(failure) / "talvik-sim-XXXXXX");
    // mkdtemp writes the unique name over the X's in place, so the pattern must be a writable
    // string. folder_ is set only on success; left empty, it tells the destructor there is nothing
    // to remove.
    if (failure || mkdtemp(pattern.data()) == nullptr) {
        error_ = "cannot make a temporary folder for the traces the script reads whole";
        return;
    }
    folder_ = pattern;
    const auto open = [&](Trace trace, const char* name) -> std::unique_ptr<SpoolFile> {
        if ((traces & bit(trace)) == 0) {
            return nullptr;
        }
        auto spool = std::make_unique<SpoolFile>(folder_ / name);
        // A spool that failed to open is still kept: its ok() is false, so WholeTrace reports the
        // trace as missing instead of reading only the ring. A later failure overwrites an earlier
        // error_.
        if (!spool->ok()) {
            error_ = "cannot write " + spool->path().string();
        }
        return spool;
    };
    wire_ = open(Trace::Wire, "wire.txt");
    keys_ = open(Trace::Keys, "keys.txt");
    debug_ = open(Trace::Debug, "debug.txt");
    typed_ = open(Trace::Typed, "typed.bin");
    if (sim::hw::SerialLine* line = handheld_.serialLine(); line != nullptr && wire_) {
        line->trace().setSpill([this](const sim::hw::SerialTracePacket& packet) {
            // appendLine adds to the string, so the last record must go first; a member rather
            // than a local lets the storage be reused for each record.
            line_.clear();
            sim::hw::SerialTrace::appendLine(line_, packet);
            wire_->append(line_);
        });
    }
    if (keys_) {
        handheld_.keyboardLog().setSpill([this](const sim::hw::KeyEvent& event) {
            line_.clear();
            sim::hw::KeyLog::appendLine(line_, event);
            keys_->append(line_);
        });
    }
    if (debug_) {
        handheld_.debugLog().setSpill([this](const sim::machines::DebugLine& line) {
            debug_->append(debugLine(line) + "\n");
        });
    }
    if (sim::hw::NotesApp* notes = handheld_.notes(); notes != nullptr && typed_) {
        // The notes app gets a plain pointer, so notes_ owns the adapter until the destructor has
        // unhooked it.
        notes_ = std::make_unique<NotesToSpool>(*typed_);
        notes->setSpill(notes_.get());
    }
}

// Unhooks before anything is freed, since the spills reach into this object and its spools; the
// handheld must therefore still be alive here. The files are closed before their folder is
// removed, and a failed removal is ignored.
TraceSpools::~TraceSpools() {
    if (sim::hw::SerialLine* line = handheld_.serialLine(); line != nullptr && wire_) {
        line->trace().setSpill({});
    }
    if (keys_) {
        handheld_.keyboardLog().setSpill({});
    }
    if (debug_) {
        handheld_.debugLog().setSpill({});
    }
    if (sim::hw::NotesApp* notes = handheld_.notes(); notes != nullptr && notes_) {
        notes->setSpill(nullptr);
    }
    wire_.reset();
    keys_.reset();
    debug_.reset();
    typed_.reset();
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

SpoolFile* TraceSpools::spool(Trace trace) const {
    switch (trace) {
        case Trace::Wire:
            return wire_.get();
        case Trace::Keys:
            return keys_.get();
        case Trace::Debug:
            return debug_.get();
        case Trace::Typed:
            return typed_.get();
    }
    return nullptr;
}

// Decides up front whether the two halves cover everything. With no spool and left == 0 the ring
// alone is whole; with no spool and left == 3 for the wire, missing_ reads "the first 3 wire
// packets are no longer kept". With a spool, left does not matter, and only a failed spool makes
// the trace incomplete.
WholeTrace::WholeTrace(SpoolFile* spool, std::uint64_t left, std::string_view what, Kept kept,
                       bool byLines)
    : spool_(spool), kept_(std::move(kept)), byLines_(byLines) {
    if (left != 0 && spool_ == nullptr) {
        missing_ = "the first " + plural(left, what) + " are no longer kept";
    } else if (spool_ != nullptr && !spool_->ok()) {
        missing_ = "the spooled part cannot be read back from " + spool_->path().string();
    }
}

WholeTrace WholeTrace::wire(ScenarioContext& context) {
    const sim::hw::SerialLine* line = context.handheld().serialLine();
    const sim::hw::SerialTrace* trace = line != nullptr ? &line->trace() : nullptr;
    // The closure keeps a pointer into the handheld, so the result must not outlive it. Without a
    // serial line the kept part reads as empty, not as missing.
    return {context.spool(Trace::Wire), trace != nullptr ? trace->dropped() : 0, "wire packets",
            [trace](const Sink& sink) {
                std::string text;
                for (std::size_t i = 0; trace != nullptr && i < trace->size(); ++i) {
                    text.clear();
                    sim::hw::SerialTrace::appendLine(text, trace->packet(i));
                    // appendLine closes the record with a line end, but a Sink of lines gets none;
                    // pieces() puts it back.
                    text.pop_back();
                    sink(text);
                }
            },
            true};
}

WholeTrace WholeTrace::keys(ScenarioContext& context) {
    const sim::hw::KeyLog& log = context.handheld().keyboardLog();
    return {context.spool(Trace::Keys), log.events().dropped(), "key events",
            [&log](const Sink& sink) {
                std::string text;
                for (const sim::hw::KeyEvent& event : log.events()) {
                    text.clear();
                    sim::hw::KeyLog::appendLine(text, event);
                    text.pop_back();
                    sink(text);
                }
            },
            true};
}

WholeTrace WholeTrace::debug(ScenarioContext& context) {
    const sim::machines::DebugLog& log = context.handheld().debugLog();
    return {context.spool(Trace::Debug), log.lines().dropped(), "debug lines",
            [&log](const Sink& sink) {
                for (const sim::machines::DebugLine& line : log.lines()) {
                    sink(debugLine(line));
                }
            },
            true};
}

WholeTrace WholeTrace::typed(ScenarioContext& context) {
    const sim::hw::NotesApp* notes = context.handheld().notes();
    // The note is running text, not records: it goes over as one piece, and byLines false keeps
    // pieces() from adding a line end that is not in the note.
    return {context.spool(Trace::Typed), notes != nullptr ? notes->leftBytes() : 0,
            "typed bytes",
            [notes](const Sink& sink) {
                if (notes != nullptr) {
                    sink(notes->typedText());
                }
            },
            false};
}

bool WholeTrace::pieces(const Sink& piece) const {
    // missing_ was settled at construction, but the spool can still fail here, so false can come
    // with an empty missing() and after some pieces were already handed over.
    if (!missing_.empty() || (spool_ != nullptr && !spool_->read(piece))) {
        return false;
    }
    if (!byLines_) {
        kept_(piece);
        return true;
    }
    std::string buffer;
    kept_([&](std::string_view line) {
        buffer.append(line);
        buffer += '\n';
        // Checked after a whole line is added, so a piece may pass 64 KiB but does not split a
        // kept line.
        if (buffer.size() >= 64 * 1024) {
            piece(buffer);
            buffer.clear();
        }
    });
    if (!buffer.empty()) {
        piece(buffer);
    }
    return true;
}

// A line is valid only during the call, as the readers may reuse or free its text afterwards; a
// sink that needs it later must copy it.
bool WholeTrace::lines(const Sink& line) const {
    if (!missing_.empty() || (spool_ != nullptr && !spool_->readLines(line))) {
        return false;
    }
    kept_(line);
    return true;
}

}  // namespace simulator
