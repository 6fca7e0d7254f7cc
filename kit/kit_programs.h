#pragma once
// The kit's programs: their entries in a simulation's program table, and how a driver (the
// simulator, a test) names them: the word a script uses, the id their images name and where
// their machine keeps the image.
#include <span>
#include <string_view>

#include "sim/machines/machine.h"
#include "sim/machines/program_table.h"

namespace kit {

struct KitProgram {
    std::string_view word;
    const char* programId;
    const char16_t* imagePath;
};

extern const KitProgram kCodewick;
extern const KitProgram kPressling;
extern const KitProgram kDesktop;
// The programs of the handheld that a script starts, ends and asks about by their word.
std::span<const KitProgram> handheldPrograms();

// Codewick, Pressling, TalvikInfoQuery, TalvikLock and TalvikDesktop, by the ids their
// program images name.
void addKitPrograms(sim::machines::ProgramTable& programs);

// Asks the running Codewick to power down and exit, as its "Power Down Barcode and Exit" does;
// false when no Codewick is there to ask.
bool requestCodewickExit(sim::machines::Machine& handheld);

}  // namespace kit
