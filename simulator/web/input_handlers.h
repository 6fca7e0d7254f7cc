#pragma once
// The web API's inputs: what a person does to the devices. Each checks its whole request
// first and refuses a bad one with a 4xx answer before it changes anything; the operator's
// actions change nothing when they fail either.
#include "simulator/web/api_request.h"

namespace simulator::web {

// path: key index, "press" | "down" | "up" | "hold"; body {"ms"} for hold.
ApiReply postKey(sim::machines::Simulation& simulation, const ApiRequest& request);
// body {"codeType", "data"} or {"nothing": true}
ApiReply postBarcode(sim::machines::Simulation& simulation, const ApiRequest& request);
// path: machine; body {"action": click|choose|arrow|tab|answer|done, "id", "index",
// "direction", "button"}
ApiReply postOperator(sim::machines::Simulation& simulation, const ApiRequest& request);
// path: machine; body {"degrees": 0|90|180|270}
ApiReply postRotate(sim::machines::Simulation& simulation, const ApiRequest& request);
// body {"present", "readOnly", "sizeBytes", "freeBytes"}, each optional
ApiReply postCard(sim::machines::Simulation& simulation, const ApiRequest& request);
// body {"fitted"}
ApiReply postPod(sim::machines::Simulation& simulation, const ApiRequest& request);
// body {"connected"}
ApiReply postCradle(sim::machines::Simulation& simulation, const ApiRequest& request);
// body {"state": "off" | "on" | "reboot"}: the handheld's power button; on boots it (Codewick
// starts)
ApiReply postPower(sim::machines::Simulation& simulation, const ApiRequest& request);
// no body: a new, empty note in the notes application
ApiReply postClearNotes(sim::machines::Simulation& simulation, const ApiRequest& request);
// body {"language"}: TalvikDesktop's language code, or none
ApiReply postDesktop(sim::machines::Simulation& simulation, const ApiRequest& request);

}  // namespace simulator::web
