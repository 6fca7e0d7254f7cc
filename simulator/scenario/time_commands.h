#pragma once
// Commands that let virtual time pass: "run 7s", "run until idle", "run until debug <text>".
#include "simulator/scenario/scenario_command.h"

namespace simulator {

StepOutcome runFor(ScenarioContext& context, const ScenarioStep& step);
// Runs until no thread can run and no deadline is pending; fails when the simulation is still
// busy after kIdleLimit.
StepOutcome runUntilIdle(ScenarioContext& context, const ScenarioStep& step);
// Runs until a new debug line of the handheld holds the text; fails after kIdleLimit or when
// nothing is left that could write one.
StepOutcome runUntilDebug(ScenarioContext& context, const ScenarioStep& step);

}  // namespace simulator
