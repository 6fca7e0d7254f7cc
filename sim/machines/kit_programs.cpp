#include "sim/machines/kit_programs.h"

#include "codewick/shell/codewick_program.h"
#include "infoquery/info_query_program.h"
#include "pressling/pressling_program.h"

namespace sim::machines {

void addKitPrograms(ProgramTable& programs) {
    programs.add({codewick::shell::kCodewickProgramId, &codewick::shell::codewickMain, true});
    programs.add({pressling::kPresslingProgramId, &pressling::presslingMain});
    programs.add({infoquery::kInfoQueryProgramId, &infoquery::infoQueryMain});
}

bool requestCodewickExit(Machine& handheld) {
    const auto event = handheld.names().findEvent(codewick::shell::kCodewickExitEventName);
    if (event == nullptr) {
        return false;
    }
    event->set(handheld.scheduler());
    return true;
}

}  // namespace sim::machines
