#pragma once
// The web API's readings: what a machine's screen shows (snapshot, the screen's pixels as a
// PNG or as frames), the notes text, the
// debug output, the wire trace, the registry, the files, the devices' state and the code types
// a barcode may be presented with. They change nothing.
#include "simulator/web/api_request.h"

namespace simulator::web {

// path: machine
ApiReply getSnapshot(sim::machines::Simulation& simulation, const ApiRequest& request);
ApiReply getScreenPng(sim::machines::Simulation& simulation, const ApiRequest& request);
// path: machine, the version of the frame the page shows (0: none). Answers the newest frame:
// the area that changed since as a PNG, or the whole screen.
ApiReply getFrame(sim::machines::Simulation& simulation, const ApiRequest& request);
ApiReply getDebug(sim::machines::Simulation& simulation, const ApiRequest& request);
ApiReply getRegistry(sim::machines::Simulation& simulation, const ApiRequest& request);
ApiReply getFiles(sim::machines::Simulation& simulation, const ApiRequest& request);
// path: machine, "debug" | "registry". The text as a file to save ("handheld-debug.txt").
ApiReply getTextFile(sim::machines::Simulation& simulation, const ApiRequest& request);
// no path: the wire trace as a file to save ("handheld-wire.txt").
ApiReply getWireFile(sim::machines::Simulation& simulation, const ApiRequest& request);
// no path
ApiReply getNotes(sim::machines::Simulation& simulation, const ApiRequest& request);
ApiReply getWire(sim::machines::Simulation& simulation, const ApiRequest& request);
ApiReply getDevices(sim::machines::Simulation& simulation, const ApiRequest& request);
ApiReply getCodeTypes(sim::machines::Simulation& simulation, const ApiRequest& request);

}  // namespace simulator::web
