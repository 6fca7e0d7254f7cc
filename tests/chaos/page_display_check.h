#pragma once
// The check that the setting pages show the record: every control of a sheet read through the
// operator and held against the running Codewick's record by the pages' display rules, first on
// the pages as the run left them, then on both sheets opened afresh.
#include <string>
#include <vector>

#include "codewick/settings/settings_record.h"
#include "tests/chaos/chaos_world.h"
#include "tests/chaos/page_controls.h"

namespace chaos {

// Every control of `sheet` as it is on screen now; `when` starts each finding.
std::vector<std::string> checkSheetShowsRecord(ChaosWorld& world, Sheet sheet,
                                               const codewick::settings::SettingsRecord& record,
                                               const std::string& when);

// The sheets open now, then both reopened (the setup sheet left open, the code options sheet
// closed). Nothing while Codewick does not run.
std::vector<std::string> checkPagesShowRecord(ChaosWorld& world);

}  // namespace chaos
