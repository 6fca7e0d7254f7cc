/*
 * Registers the kit's programs with their entry points, and lets a driver ask Codewick to exit
 * through a named event. Machine::startProcess later looks these entries up by the id found in a
 * program image.
 */
#include "sim/machines/kit_programs.h"

#include "codewick/shell/codewick_program.h"
#include "desktop/desktop_program.h"
#include "desktop/desktop_resources.h"
#include "infoquery/info_query_program.h"
#include "lock/lock_program.h"
#include "lock/lock_resources.h"
#include "pressling/pressling_program.h"

namespace sim::machines {

void addKitPrograms(ProgramTable& programs) {
    programs.add({codewick::shell::kCodewickProgramId, &codewick::shell::codewickMain, true});
    programs.add({pressling::kPresslingProgramId, &pressling::presslingMain});
    programs.add({infoquery::kInfoQueryProgramId, &infoquery::infoQueryMain});
    // With importsRapi set, startProcess refuses the program with kErrorModNotFound on a machine
    // lacking that library; the Machine constructor adds it only on the PC.
    programs.add({.id = desktop::kDesktopProgramId,
                  .entry = &desktop::desktopMain,
                  .importsRapi = true,
                  .resources = &desktop::kDesktopResources});
    programs.add({.id = lock::kLockProgramId,
                  .entry = &lock::talvikLockMain,
                  .resources = &lock::kLockResources});
}

bool requestCodewickExit(Machine& handheld) {
    const auto event = handheld.names().findEvent(codewick::shell::kCodewickExitEventName);
    if (event == nullptr) {
        return false;
    }
    // Only signals the event. A true result means the request was made, not that the program has
    // ended.
    event->set(handheld.scheduler());
    return true;
}

}  // namespace sim::machines
