#pragma once
// The engine parameters a settings journey sent, and which of them the engine may not hold as
// the record has them: a send that met an injected engine or serial fault may have been refused
// or cut while the record keeps the new value. A later change of the same byte in a step
// without faults sends it whole again and clears the doubt.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "codewick/settings/settings_record.h"
#include "tests/chaos/page_controls.h"

namespace chaos {

class EngineLedger {
public:
    // A step that worked `control`, with the record before and after it; `faulted` when engine
    // or serial faults were set for the step.
    void step(const PageControl& control, const codewick::settings::SettingsRecord& before,
              const codewick::settings::SettingsRecord& after, bool faulted);
    // Every sent parameter not in doubt whose engine value differs from the record's byte;
    // `engineValue` reads the engine's copy of a parameter.
    template <typename EngineValue>
    std::vector<std::string> check(const codewick::settings::SettingsRecord& record,
                                   EngineValue engineValue) const {
        std::vector<std::string> problems;
        for (const auto& [parameter, entry] : entries_) {
            if (entry.doubt) {
                continue;
            }
            const std::uint8_t held = engineValue(parameter);
            if (held != record[entry.field]) {
                problems.push_back(mismatch(parameter, held, record[entry.field]));
            }
        }
        return problems;
    }

private:
    struct Entry {
        codewick::settings::Field field;
        bool doubt = false;
    };
    static std::string mismatch(std::uint16_t parameter, std::uint8_t held, std::uint8_t recorded);

    std::map<std::uint16_t, Entry> entries_;
};

}  // namespace chaos
