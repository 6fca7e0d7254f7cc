#pragma once
// Expectations: each compares one thing on the handheld with what the script says and, when they
// differ, fails the script with what was expected and what was found.
//
// Those that read a trace read it whole (whole_traces.h): the typed text compared a piece at a
// time, named by its length and its first difference when it is too long to show; the wire
// trace and the debug output searched a line at a time. Counts (key events, beeps, message
// boxes shown) are kept exactly by the logs themselves, however many records have gone.
#include "simulator/scenario/scenario_command.h"

namespace simulator {

// The notes application's text, exactly.
StepOutcome expectTyped(ScenarioContext& context, const ScenarioStep& step);
StepOutcome expectTypedFile(ScenarioContext& context, const ScenarioStep& step);
// The number of key events injected so far.
StepOutcome expectKeyEvents(ScenarioContext& context, const ScenarioStep& step);

// Some debug line of the handheld holds the text (or none does).
StepOutcome expectDebug(ScenarioContext& context, const ScenarioStep& step);
StepOutcome expectNoDebug(ScenarioContext& context, const ScenarioStep& step);

// Files on the handheld.
StepOutcome expectFileBytes(ScenarioContext& context, const ScenarioStep& step);
StepOutcome expectFileSame(ScenarioContext& context, const ScenarioStep& step);
StepOutcome expectNoFile(ScenarioContext& context, const ScenarioStep& step);

// The handheld's registry.
StepOutcome expectRegistryDword(ScenarioContext& context, const ScenarioStep& step);
StepOutcome expectRegistryString(ScenarioContext& context, const ScenarioStep& step);
StepOutcome expectNoRegistryValue(ScenarioContext& context, const ScenarioStep& step);
StepOutcome expectRegistryKey(ScenarioContext& context, const ScenarioStep& step);
StepOutcome expectNoRegistryKey(ScenarioContext& context, const ScenarioStep& step);

// The scan engine: its aiming pattern, its counts of decode requests, decodes and no-reads.
StepOutcome expectEngineAiming(ScenarioContext& context, const ScenarioStep& step);
StepOutcome expectEngineCount(ScenarioContext& context, const ScenarioStep& step);
// Some line of the wire trace holds the text ("H> 04 E4"); none does; so many do.
StepOutcome expectWire(ScenarioContext& context, const ScenarioStep& step);
StepOutcome expectNoWire(ScenarioContext& context, const ScenarioStep& step);
StepOutcome expectWireTimes(ScenarioContext& context, const ScenarioStep& step);
// The last press of a hardware key started this program, through its binding or the shell.
StepOutcome expectPressStarted(ScenarioContext& context, const ScenarioStep& step);

// Message boxes shown so far: one with exactly this text, or none at all.
StepOutcome expectMessage(ScenarioContext& context, const ScenarioStep& step);
StepOutcome expectNoMessage(ScenarioContext& context, const ScenarioStep& step);
// Message beeps of one kind ("asterisk", "exclamation") or of any kind, counted.
StepOutcome expectBeeps(ScenarioContext& context, const ScenarioStep& step);

}  // namespace simulator
