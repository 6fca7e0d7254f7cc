#pragma once
// What the simulated operating system brings on each machine before any program is installed:
// its folders, its registry roots, the keyboard driver's key, the shell's applets on the four
// hardware keys and the registry values the devices publish. Every simulation's machines start
// from these; which programs and settings a machine carries besides is the kit's choice.
#include "sim/machines/machine.h"

namespace sim::machines {

// The handheld: "\Windows" with the start menu's folder, "\Program Files", "\Temp" and
// "\My Documents", the registry roots the programs open, an empty press-release root, the
// shell's applets and the devices' values.
void installHandheldSystem(Machine& handheld);
// The PC: its program folder.
void installPcSystem(Machine& pc);

}  // namespace sim::machines
