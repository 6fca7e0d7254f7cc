#pragma once
// What a machine holds when it leaves the factory: folders, registry keys, hardware state.
// The kit's programs add their own files to these as they are installed.
#include "sim/machines/machine.h"

namespace sim::machines {

// The handheld: the system folders, the program-files folder, a shielded barcode pod fitted,
// the keyboard's registry key and the shell's applets on the four hardware keys.
void installHandheldFactoryImage(Machine& handheld);
// Powers the handheld on: starts Codewick from its image, as the device does. Null when the
// image is missing or foreign.
std::shared_ptr<Process> bootHandheld(Machine& handheld);
// The PC: its program folder.
void installPcImage(Machine& pc);

}  // namespace sim::machines
