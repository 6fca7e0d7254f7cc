#pragma once
// Commands that save or show what the handheld holds: the wire trace, the key events, the debug
// output, the registry, a file; and the machine report.
//
// Saving a trace writes it whole (its spooled part, then what its ring keeps; whole_traces.h),
// a piece at a time. Showing one puts what its ring keeps into the transcript, with a first line
// that says how many of how many when older records have gone.
//
// Formats: the wire trace as the serial trace's text ("12.345 H> 04 E4 04 00 FF 14"), key events
// one a line ("down 41 4"), debug lines as "<ms> <process>: <text>", the registry as the store's
// own text.
#include "simulator/scenario/scenario_command.h"

namespace simulator {

StepOutcome saveWire(ScenarioContext& context, const ScenarioStep& step);
StepOutcome saveKeys(ScenarioContext& context, const ScenarioStep& step);
StepOutcome saveDebug(ScenarioContext& context, const ScenarioStep& step);
StepOutcome saveRegistry(ScenarioContext& context, const ScenarioStep& step);
StepOutcome saveFile(ScenarioContext& context, const ScenarioStep& step);

// The same texts into the transcript, and what is on the handheld besides.
StepOutcome showTyped(ScenarioContext& context, const ScenarioStep& step);
StepOutcome showWire(ScenarioContext& context, const ScenarioStep& step);
StepOutcome showKeys(ScenarioContext& context, const ScenarioStep& step);
StepOutcome showDebug(ScenarioContext& context, const ScenarioStep& step);
StepOutcome showRegistry(ScenarioContext& context, const ScenarioStep& step);
StepOutcome showMessages(ScenarioContext& context, const ScenarioStep& step);
StepOutcome showBeeps(ScenarioContext& context, const ScenarioStep& step);
StepOutcome showProcesses(ScenarioContext& context, const ScenarioStep& step);
// "report handheld", "report pc": the machine report.
StepOutcome report(ScenarioContext& context, const ScenarioStep& step);

}  // namespace simulator
