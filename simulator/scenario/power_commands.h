#pragma once
// The handheld's power button and its shell's start menu, as a person uses them: switching the
// handheld off (every program ends, what lived in memory goes, the registry, files and card
// stay), on again (it boots: Codewick starts), or both at once; starting a program from the
// start menu.
#include "simulator/scenario/scenario_command.h"

namespace simulator {

// "handheld power off", "handheld power on" (and "handheld boot", the same), "handheld reboot".
// A fresh simulation's handheld has power but has not booted: the set-up commands act on it
// before the first "handheld boot" or "handheld power on" boots it.
StepOutcome handheldPowerOff(ScenarioContext& context, const ScenarioStep& step);
StepOutcome handheldPowerOn(ScenarioContext& context, const ScenarioStep& step);
StepOutcome handheldReboot(ScenarioContext& context, const ScenarioStep& step);
// "expect handheld on", "expect handheld off".
StepOutcome expectHandheldPower(ScenarioContext& context, const ScenarioStep& step);

// "handheld start menu "Codewick"": the start flag tapped, then the program's row.
StepOutcome startMenuProgram(ScenarioContext& context, const ScenarioStep& step);
// "expect start menu "Codewick"": the start menu lists the program.
StepOutcome expectStartMenu(ScenarioContext& context, const ScenarioStep& step);

}  // namespace simulator
