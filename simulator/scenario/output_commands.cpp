#include "simulator/scenario/output_commands.h"

#include <string>

#include "host/text/c_escapes.h"
#include "host/text/utf.h"
#include "sim/machines/process.h"
#include "simulator/machine_report.h"
#include "simulator/scenario/host_files.h"
#include "simulator/scenario/machine_files.h"
#include "simulator/scenario/machine_text.h"
#include "simulator/scenario/scenario_context.h"

namespace simulator {

namespace {

std::string wireText(ScenarioContext& context) {
    const sim::hw::SerialLine* line = context.handheld().serialLine();
    return line != nullptr ? line->traceText() : std::string();
}

std::string keysText(ScenarioContext& context) {
    return context.handheld().keyboardLog().text();
}

std::string debugOutput(ScenarioContext& context) {
    return debugText(context.handheld().debugLog());
}

std::string registryText(ScenarioContext& context) {
    return context.handheld().registry().saveText();
}

StepOutcome save(ScenarioContext& context, const ScenarioStep& step, std::string_view text) {
    const std::string& name = step.arguments.back().text;
    if (const auto written = writeHostFile(context.output(name), text); !written) {
        return StepOutcome::failed(written.error());
    }
    return StepOutcome::ok("saved " + std::to_string(text.size()) + " bytes to " +
                           context.output(name).string());
}

// A text for the transcript: its lines, or a note that there is nothing.
StepOutcome shown(std::string text, std::string_view nothing) {
    if (text.empty()) {
        return StepOutcome::ok(std::string(nothing));
    }
    if (text.back() == '\n') {
        text.pop_back();
    }
    return StepOutcome::ok(std::move(text));
}

}  // namespace

StepOutcome saveWire(ScenarioContext& context, const ScenarioStep& step) {
    return save(context, step, wireText(context));
}

StepOutcome saveKeys(ScenarioContext& context, const ScenarioStep& step) {
    return save(context, step, keysText(context));
}

StepOutcome saveDebug(ScenarioContext& context, const ScenarioStep& step) {
    return save(context, step, debugOutput(context));
}

StepOutcome saveRegistry(ScenarioContext& context, const ScenarioStep& step) {
    return save(context, step, registryText(context));
}

StepOutcome saveFile(ScenarioContext& context, const ScenarioStep& step) {
    std::string bytes;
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
    for (const auto& record : context.handheld().windows().messageBoxes().records()) {
        text += std::to_string(record.time / 1000) + " " + record.process + ": " +
                host::text::quoteText(host::text::utf8(record.text)) +
                (record.answered ? " answered " + std::to_string(record.answer) : " open") + "\n";
    }
    return shown(std::move(text), "no message boxes");
}

StepOutcome showBeeps(ScenarioContext& context, const ScenarioStep& /*step*/) {
    std::string text;
    for (const auto& record : context.handheld().windows().beeps().records()) {
        text += std::to_string(record.time / 1000) + " " + record.process + ": beep type " +
                std::to_string(record.type) + "\n";
    }
    return shown(std::move(text), "no beeps");
}

StepOutcome showProcesses(ScenarioContext& context, const ScenarioStep& /*step*/) {
    std::string text;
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
