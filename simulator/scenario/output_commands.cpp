/*
 * Saves the handheld's traces, registry and files to the host, and shows its records in the
 * transcript. Trace saves go through saveWhole, which streams a WholeTrace piece by piece, while
 * the registry and single files are built in memory and go through save. The show commands build
 * their text from the records still kept; those that can have lost older ones pass it through
 * keptText, and shown then gives it its final form or a note that there is nothing.
 */
#include "simulator/scenario/output_commands.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/text/c_escapes.h"
#include "host/text/utf.h"
#include "sim/machines/process.h"
#include "simulator/machine_report.h"
#include "simulator/scenario/host_files.h"
#include "simulator/scenario/machine_files.h"
#include "simulator/scenario/machine_text.h"
#include "simulator/scenario/scenario_context.h"
#include "simulator/scenario/whole_traces.h"

namespace simulator {

namespace {

// What the ring keeps, with a first line saying so when older records are gone.
std::string keptText(std::uint64_t dropped, std::size_t kept, std::string_view what,
                     std::string_view saving, std::string text) {
    // Returning the text untouched matters for empty records: it stays empty, so shown can put its
    // "nothing" note in its place.
    if (dropped == 0) {
        return text;
    }
    // With 5 dropped and 100 kept packets the line reads "(the newest 100 of 105 packets; save
    // wire FILE saves them all)". An empty saving leaves out the part about FILE, for records
    // without a save command.
    return "(the newest " + std::to_string(kept) + " of " + std::to_string(dropped + kept) + " " +
           std::string(what) +
           (saving.empty() ? std::string() : "; " + std::string(saving) + " FILE saves them all") +
           ")\n" + text;
}

std::string wireText(ScenarioContext& context) {
    const sim::hw::SerialLine* line = context.handheld().serialLine();
    // A handheld without a serial line gives the same empty text as a silent one, so showWire
    // reports nothing on the wire and does not fail.
    if (line == nullptr) {
        return {};
    }
    const sim::hw::SerialTrace& trace = line->trace();
    return keptText(trace.dropped(), trace.size(), "packets", "save wire", trace.text());
}

std::string keysText(ScenarioContext& context) {
    const sim::hw::KeyLog& log = context.handheld().keyboardLog();
    return keptText(log.events().dropped(), log.events().size(), "key events", "save keys",
                    log.text());
}

std::string debugOutput(ScenarioContext& context) {
    const sim::machines::DebugLog& log = context.handheld().debugLog();
    return keptText(log.lines().dropped(), log.lines().size(), "debug lines", "save debug",
                    debugText(log));
}

std::string registryText(ScenarioContext& context) {
    return context.handheld().registry().saveText();
}

StepOutcome save(ScenarioContext& context, const ScenarioStep& step, std::string_view text) {
    // The host file name is the last argument, whatever comes before it, so this serves both
    // saveRegistry and saveFile, whose first argument is the path on the handheld.
    const std::string& name = step.arguments.back().text;
    if (const auto written = writeHostFile(context.output(name), text); !written) {
        return StepOutcome::failed(written.error());
    }
    return StepOutcome::ok("saved " + std::to_string(text.size()) + " bytes to " +
                           context.output(name).string());
}

// The whole trace into the file the script names, a piece at a time.
StepOutcome saveWhole(ScenarioContext& context, const ScenarioStep& step,
                      const WholeTrace& trace) {
    // Asked before the output is opened, because opening truncates: a trace known to be incomplete
    // leaves an earlier host file as it was.
    if (!trace.missing().empty()) {
        return StepOutcome::failed("cannot save the whole trace: " + trace.missing());
    }
    const std::filesystem::path path = context.output(step.arguments.back().text);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::uint64_t bytes = 0;
    // Bytes are counted as they are handed to the stream. A failed write does not stop the pieces;
    // the stream remembers it until the check after close.
    const bool read = trace.pieces([&](std::string_view piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        bytes += piece.size();
    });
    out.close();
    // A failure to read the trace is reported ahead of a failure to write. In both cases the host
    // file may already hold part of the trace.
    if (!read) {
        return StepOutcome::failed("cannot save the whole trace: " + trace.missing());
    }
    if (!out) {
        return StepOutcome::failed("cannot write the host file " + path.string());
    }
    return StepOutcome::ok("saved " + std::to_string(bytes) + " bytes to " + path.string());
}

// A text for the transcript: its lines, or a note that there is nothing.
StepOutcome shown(std::string text, std::string_view nothing) {
    if (text.empty()) {
        return StepOutcome::ok(std::string(nothing));
    }
    // Takes off one line end only, so blank lines before it stay in the transcript.
    if (text.back() == '\n') {
        text.pop_back();
    }
    return StepOutcome::ok(std::move(text));
}

}  // namespace

StepOutcome saveWire(ScenarioContext& context, const ScenarioStep& step) {
    return saveWhole(context, step, WholeTrace::wire(context));
}

StepOutcome saveKeys(ScenarioContext& context, const ScenarioStep& step) {
    return saveWhole(context, step, WholeTrace::keys(context));
}

StepOutcome saveDebug(ScenarioContext& context, const ScenarioStep& step) {
    return saveWhole(context, step, WholeTrace::debug(context));
}

StepOutcome saveRegistry(ScenarioContext& context, const ScenarioStep& step) {
    return save(context, step, registryText(context));
}

StepOutcome saveFile(ScenarioContext& context, const ScenarioStep& step) {
    std::string bytes;
    // The wide form of the argument is the path for the file system, and the plain form goes into
    // the message. Nothing is written on the host unless the whole file was read.
    const std::uint32_t read =
        readMachineFile(context.handheld().mountedFiles(), step.arguments[0].wide, &bytes);
    if (read != 0) {
        return StepOutcome::failed("cannot read " + step.arguments[0].text +
                                   " on the handheld (error " + std::to_string(read) + ")");
    }
    return save(context, step, bytes);
}

StepOutcome showTyped(ScenarioContext& context, const ScenarioStep& /*step*/) {
    const sim::hw::NotesApp* notes = context.handheld().notes();
    // A nonzero leftBytes means that the application no longer holds all that was typed, so the
    // total and the size of the kept part are both given: 5000 bytes typed with 4096 kept reads
    // "typed 5000 bytes, the newest 4096 of them".
    if (notes != nullptr && notes->leftBytes() != 0) {
        return StepOutcome::ok("typed " + std::to_string(notes->length()) + " bytes, the newest " +
                               std::to_string(notes->typedText().size()) + " of them " +
                               host::text::quoteText(notes->typedText()));
    }
    // A handheld without the notes application shows an empty quoted text here, where clearTyped
    // would fail the step.
    return StepOutcome::ok("typed " +
                           host::text::quoteText(notes != nullptr ? notes->typedText() : ""));
}

StepOutcome showWire(ScenarioContext& context, const ScenarioStep& /*step*/) {
    return shown(wireText(context), "nothing on the wire");
}

StepOutcome showKeys(ScenarioContext& context, const ScenarioStep& /*step*/) {
    return shown(keysText(context), "no key events");
}

StepOutcome showDebug(ScenarioContext& context, const ScenarioStep& /*step*/) {
    return shown(debugOutput(context), "no debug output");
}

StepOutcome showRegistry(ScenarioContext& context, const ScenarioStep& /*step*/) {
    return shown(registryText(context), "an empty registry");
}

StepOutcome showMessages(ScenarioContext& context, const ScenarioStep& /*step*/) {
    std::string text;
    const auto& records = context.handheld().windows().messageBoxes().records();
    for (const auto& record : records) {
        // Whole milliseconds, rounded down: a time of 12345 microseconds prints as 12. The box
        // text is quoted, so that line breaks inside it do not split the record over several
        // lines.
        text += std::to_string(record.time / 1000) + " " + record.process + ": " +
                host::text::quoteText(host::text::utf8(record.text)) +
                (record.answered ? " answered " + std::to_string(record.answer) : " open") + "\n";
    }
    // No save command covers these records, so the empty argument keeps the first line from
    // offering one.
    return shown(keptText(records.dropped(), records.size(), "message boxes", "",
                          std::move(text)),
                 "no message boxes");
}

StepOutcome showBeeps(ScenarioContext& context, const ScenarioStep& /*step*/) {
    std::string text;
    const auto& records = context.handheld().windows().beeps().records();
    for (const auto& record : records) {
        text += std::to_string(record.time / 1000) + " " + record.process + ": beep type " +
                std::to_string(record.type) + "\n";
    }
    return shown(keptText(records.dropped(), records.size(), "beeps", "", std::move(text)),
                 "no beeps");
}

StepOutcome showProcesses(ScenarioContext& context, const ScenarioStep& /*step*/) {
    std::string text;
    // Ended processes are listed too, with their exit code, for as long as the handheld keeps them
    // in its list.
    for (const auto& process : context.handheld().processes()) {
        text +=
            std::to_string(process->id()) + " " + process->name() +
            (process->ended() ? " ended with " + std::to_string(process->exitCode()) : " running") +
            "\n";
    }
    return shown(std::move(text), "no processes");
}

StepOutcome report(ScenarioContext& context, const ScenarioStep& step) {
    sim::machines::Machine& machine =
        step.arguments[0].text == "pc" ? context.pc() : context.handheld();
    return shown(reportMachine(machine), "");
}

}  // namespace simulator
