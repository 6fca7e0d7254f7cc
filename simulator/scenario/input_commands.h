#pragma once
// Commands that act on the handheld from outside, as a person or the world does: a barcode in
// front of the engine, the hardware keys, engine faults, answering a message box.
#include "simulator/scenario/scenario_command.h"

namespace simulator {

// "present 0x03 "ABC123\r"": the barcode stays in front of the engine until the next present.
StepOutcome presentBarcode(ScenarioContext& context, const ScenarioStep& step);
StepOutcome presentBarcodeFile(ScenarioContext& context, const ScenarioStep& step);
StepOutcome presentNothing(ScenarioContext& context, const ScenarioStep& step);

// "key press 0" holds the key kTapTime; "key press 0 hold 3s" as long as given. Both let the
// time of the hold pass.
StepOutcome keyPress(ScenarioContext& context, const ScenarioStep& step);
StepOutcome keyPressHold(ScenarioContext& context, const ScenarioStep& step);
StepOutcome keyDown(ScenarioContext& context, const ScenarioStep& step);
StepOutcome keyUp(ScenarioContext& context, const ScenarioStep& step);

// "engine fault nak 2", "engine fault silent always", "engine fault no-cts", "engine fault clear".
StepOutcome engineFaultCount(ScenarioContext& context, const ScenarioStep& step);
StepOutcome engineFaultAlways(ScenarioContext& context, const ScenarioStep& step);
StepOutcome engineFaultFlag(ScenarioContext& context, const ScenarioStep& step);
StepOutcome engineFaultClear(ScenarioContext& context, const ScenarioStep& step);
// "engine packet size 20": the most data bytes one decode packet carries.
StepOutcome enginePacketSize(ScenarioContext& context, const ScenarioStep& step);

// "clear typed": a new, empty note in the notes application, so that an expectation after it
// sees only what is typed from then on.
StepOutcome clearTyped(ScenarioContext& context, const ScenarioStep& step);

// "answer message ok": presses that button of the front-most message box.
StepOutcome answerMessage(ScenarioContext& context, const ScenarioStep& step);

}  // namespace simulator
