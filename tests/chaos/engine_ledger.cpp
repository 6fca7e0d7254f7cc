/*
 * Keeps one entry for each engine parameter that a worked control sends, keyed by parameter
 * number, with the record field behind it and a doubt flag. The steps set and clear the flag, and
 * check compares the entries without doubt.
 */
#include "tests/chaos/engine_ledger.h"

#include <cstdio>

namespace chaos {

void EngineLedger::step(const PageControl& control,
                        const codewick::settings::SettingsRecord& before,
                        const codewick::settings::SettingsRecord& after, bool faulted) {
    for (const SentSetting& sent : sentSettings(control)) {
        // A parameter seen before keeps its entry and its doubt; a new one starts without doubt.
        auto [at, added] = entries_.try_emplace(sent.parameter, Entry{sent.field});
        Entry& entry = at->second;
        if (faulted) {
            entry.doubt = true;
        } else if (before[sent.field] != after[sent.field]) {
            // Without faults a byte changes only by a send that went through.
            entry.doubt = false;
        }
    }
}

std::string EngineLedger::mismatch(std::uint16_t parameter, std::uint8_t held,
                                   std::uint8_t recorded) {
    char text[96];
    std::snprintf(text, sizeof text, "the engine holds %u for parameter 0x%X, the record %u", held,
                  parameter, recorded);
    return text;
}

}  // namespace chaos
