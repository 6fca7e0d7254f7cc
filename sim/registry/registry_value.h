#pragma once
// One registry value as the store lists it: its name, its type number and its raw bytes.
//
// The bytes are exactly what the setter gave; nothing is added or checked for any type, so a
// string value holds its terminator only when the setter included it.
#include <cstdint>
#include <string>
#include <vector>

namespace sim::registry {

struct RegistryValue {
    std::u16string name;  // empty for the key's default value
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

}  // namespace sim::registry
