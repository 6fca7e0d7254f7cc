#pragma once
// The settings records a running Codewick has held, in order, and which of them LastUser.cfg
// may hold now: the current one, or, while the rewrites since the last clean one met injected
// faults, one of those before it back to that one.
#include <vector>

#include "codewick/settings/settings_record.h"

namespace chaos {

class RecordHistory {
public:
    // The record the program holds after a step; `faulted` when the step's rewrite of the file
    // met an injected fault.
    void settled(const codewick::settings::SettingsRecord& record, bool faulted);
    // The records the file may hold, the current one first.
    std::vector<codewick::settings::SettingsRecord> allowed() const;

private:
    std::vector<codewick::settings::SettingsRecord> versions_;
    std::size_t anchor_ = 0;
};

}  // namespace chaos
