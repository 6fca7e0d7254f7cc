#pragma once
// Commands on the handheld as a machine: its set-up before it is switched on (the barcode pod,
// files, registry values), turning its screen, and starting, closing and killing
// its programs.
#include "simulator/scenario/scenario_command.h"

namespace simulator {

// "handheld pod shielded|nonshielded|none": which pod is fitted; at any time, as a person puts
// one in or takes it out (the engine in it comes and goes with it).
StepOutcome handheldPod(ScenarioContext& context, const ScenarioStep& step);
// "handheld file "\..." from FILE": the host file's bytes into the file on the handheld,
// creating its folders; "handheld delete "\..."" removes one.
StepOutcome handheldFile(ScenarioContext& context, const ScenarioStep& step);
StepOutcome handheldDelete(ScenarioContext& context, const ScenarioStep& step);
// "handheld registry "HKLM\..." Name dword 1" / "... string "text"".
StepOutcome handheldRegistryDword(ScenarioContext& context, const ScenarioStep& step);
StepOutcome handheldRegistryString(ScenarioContext& context, const ScenarioStep& step);

// "handheld start codewick": starts a program of the kit from its image.
StepOutcome handheldStart(ScenarioContext& context, const ScenarioStep& step);
// "handheld exit codewick": presses Codewick's "Power Down Barcode and Exit" button through the
// operator, bringing a minimised main window back first as a person would.
StepOutcome handheldExit(ScenarioContext& context, const ScenarioStep& step);
// "handheld rotate 0|90|180|270": turns the handheld's screen to that orientation.
StepOutcome handheldRotate(ScenarioContext& context, const ScenarioStep& step);
// "handheld kill codewick": ends the program at once, as a task manager would, leaving
// whatever it was doing undone.
StepOutcome handheldKill(ScenarioContext& context, const ScenarioStep& step);

// "expect running codewick", "expect not running codewick".
StepOutcome expectRunning(ScenarioContext& context, const ScenarioStep& step);
StepOutcome expectNotRunning(ScenarioContext& context, const ScenarioStep& step);

}  // namespace simulator
