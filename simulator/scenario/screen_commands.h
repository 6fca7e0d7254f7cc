#pragma once
// Commands that act on a machine's screen as a person does, through the operator: click a
// control, choose a list item, press an up-down arrow, choose a tab, answer a message box, press
// Done or X, press a key of the keyboard, read a control; save the screen; and start the PC's
// installer. They act on the
// handheld unless "on pc" said otherwise.
#include "simulator/scenario/scenario_command.h"

namespace simulator {

// "on handheld" / "on pc": the machine the screen commands after it act on.
StepOutcome onMachine(ScenarioContext& context, const ScenarioStep& step);
// "click 1051", "choose 1501 3", "arrow 2102 up", "tab 1101 2", "answer yes", "done".
StepOutcome click(ScenarioContext& context, const ScenarioStep& step);
StepOutcome choose(ScenarioContext& context, const ScenarioStep& step);
StepOutcome arrow(ScenarioContext& context, const ScenarioStep& step);
StepOutcome tab(ScenarioContext& context, const ScenarioStep& step);
StepOutcome answer(ScenarioContext& context, const ScenarioStep& step);
StepOutcome done(ScenarioContext& context, const ScenarioStep& step);
// "key escape": one key of the machine's keyboard, down and up, to the window with the keyboard
// focus (on the handheld, the notes application).
StepOutcome pressNamedKey(ScenarioContext& context, const ScenarioStep& step);
// "expect text 1102 "Settings Updated."", "expect checked 1613", "expect unchecked 1613".
StepOutcome expectText(ScenarioContext& context, const ScenarioStep& step);
StepOutcome expectChecked(ScenarioContext& context, const ScenarioStep& step);
StepOutcome expectUnchecked(ScenarioContext& context, const ScenarioStep& step);
// "save screen FILE": a .png path gets the picture of the whole screen, any other the JSON
// snapshot with its pictures embedded.
StepOutcome saveScreen(ScenarioContext& context, const ScenarioStep& step);
// "pc start desktop" / "pc start desktop "DEU"": TalvikDesktop with a language code.
StepOutcome pcStartDesktop(ScenarioContext& context, const ScenarioStep& step);
StepOutcome pcStartDesktopWith(ScenarioContext& context, const ScenarioStep& step);

}  // namespace simulator
