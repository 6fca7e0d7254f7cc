#pragma once
// What a machine holds when it leaves the factory: folders, registry keys, hardware state.
// The kit's programs add their own files to these as they are installed.
#include "sim/machines/machine.h"

namespace sim::machines {

// The handheld: the system folders, the program-files folder, a shielded barcode pod fitted.
void installHandheldFactoryImage(Machine& handheld);
// The PC: its program folder.
void installPcImage(Machine& pc);

}  // namespace sim::machines
