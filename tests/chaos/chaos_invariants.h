#pragma once
// The invariants every chaos run ends with. Each check returns what it found wrong, in words
// that name the values; empty when the invariant holds.
#include <string>
#include <vector>

#include "codewick/settings/settings_record.h"
#include "tests/chaos/chaos_world.h"

namespace chaos {

// Every barcode the engine handed over (its last packet acknowledged) was typed once, in order,
// and nothing else was typed; inside an interruption a barcode may be typed in part.
std::vector<std::string> checkTyped(const std::vector<std::string>& delivered,
                                    const std::string& typed,
                                    const std::vector<ChaosWorld::Interruption>& interruptions);

// LastUser.cfg holds a whole record: one of `allowed`, the current record first (any record
// when `allowed` is empty).
std::vector<std::string> checkLastUser(
    ChaosWorld& world, const std::vector<codewick::settings::SettingsRecord>& allowed);

// No thread ended by an escaping exception, no misuse the platform would not report, and every
// program that ended on its own had closed its handles and registry keys.
std::vector<std::string> checkProcesses(ChaosWorld& world);

// The update status ends at 500 only when every staged file on the card equals its source.
std::vector<std::string> checkUpdateStatus(ChaosWorld& world);

// All of the above that hold at the end of every run, with the key bindings.
std::vector<std::string> checkEndOfRun(ChaosWorld& world);

}  // namespace chaos
