#pragma once
// Registry values as JSON in the inspector's form (registry_commands.h of the inspector): double
// and quad words as numbers, strings as strings, multi-strings as arrays, anything else as hex
// digits; so a simulated handheld's values and a Wine machine's compare directly.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/registry/registry_store.h"

namespace talvik::wine {

// {"name", "type", "value"} of one simulated value.
nlohmann::json valueJson(const sim::registry::RegistryValue& value);
// The values of a simulated key, sorted by name (case ignored); empty when the key is missing.
nlohmann::json simulatedValues(const sim::registry::RegistryStore& registry,
                               sim::registry::RegistryRoot root, std::u16string_view path);
// The values of an inspector key dump, sorted the same way; empty for a missing key (null).
nlohmann::json dumpedValues(const nlohmann::json& key);
// One value of a dump by name (case ignored); null when missing.
nlohmann::json dumpedValue(const nlohmann::json& key, const std::string& name);

}  // namespace talvik::wine
