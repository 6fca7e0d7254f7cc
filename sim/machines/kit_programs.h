#pragma once
// The kit's programs in the program table: Codewick, Pressling, TalvikInfoQuery and TalvikLock,
// by the ids their program images name; and the handheld's side of them that drivers use.
#include "sim/machines/machine.h"
#include "sim/machines/program_table.h"

namespace sim::machines {

void addKitPrograms(ProgramTable& programs);

// Asks the running Codewick to power down and exit, as its "Power Down Barcode and Exit" does;
// false when no Codewick is there to ask.
bool requestCodewickExit(Machine& handheld);

}  // namespace sim::machines
