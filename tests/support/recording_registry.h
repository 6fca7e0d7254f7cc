#pragma once
// A program's registry, watched: every value set is remembered by name in order, and sets of
// chosen names, or the creation of chosen keys, fail as a full or broken registry would make
// them. Every other call is the program's own registry's, unchanged.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace talvik::testing {

class RecordingRegistry final : public platform::Registry {
public:
    explicit RecordingRegistry(platform::Registry& real) : real_(real) {}

    std::vector<std::u16string> valuesSet;  // every set tried, in order
    std::set<std::u16string> failingValues;
    bool failingCreate = false;          // every createKey fails
    std::set<std::u16string> failingKeys;  // createKey of these paths fails

    std::uint32_t openKey(platform::RegKey parent, const char16_t* subKey,
                          platform::RegKey* result) override {
        return real_.openKey(parent, subKey, result);
    }
    std::uint32_t createKey(platform::RegKey parent, const char16_t* subKey,
                            platform::RegKey* result, std::uint32_t* disposition) override {
        if (failingCreate || (subKey != nullptr && failingKeys.contains(subKey))) {
            return platform::kErrorAccessDenied;
        }
        return real_.createKey(parent, subKey, result, disposition);
    }
    std::uint32_t queryValue(platform::RegKey key, const char16_t* name, std::uint32_t* type,
                             std::uint8_t* data, std::uint32_t* size) override {
        return real_.queryValue(key, name, type, data, size);
    }
    std::uint32_t setValue(platform::RegKey key, const char16_t* name, std::uint32_t type,
                           const std::uint8_t* data, std::uint32_t size) override {
        valuesSet.emplace_back(name);
        if (failingValues.contains(name)) {
            return platform::kErrorAccessDenied;
        }
        return real_.setValue(key, name, type, data, size);
    }
    std::uint32_t deleteValue(platform::RegKey key, const char16_t* name) override {
        return real_.deleteValue(key, name);
    }
    std::uint32_t deleteKey(platform::RegKey parent, const char16_t* subKey) override {
        return real_.deleteKey(parent, subKey);
    }
    std::uint32_t closeKey(platform::RegKey key) override { return real_.closeKey(key); }

private:
    platform::Registry& real_;
};

}  // namespace talvik::testing
