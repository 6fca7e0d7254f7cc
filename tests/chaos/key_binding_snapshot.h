#pragma once
// The bindings of the four hardware keys as the registry holds them (press-release and
// press-hold bindings, the shell's bindings), and the check that the registry is in one of the
// two states the scan button mapping allows: no key taken over and every binding as it was, or
// one key taken over, bound to the trigger program alone, with a backup that holds exactly
// that key's former values.
#include <array>
#include <string>
#include <vector>

#include "sim/registry/registry_store.h"

namespace chaos {

class KeyBindingSnapshot {
public:
    static constexpr std::size_t kKeys = 4;
    using Values = std::vector<sim::registry::RegistryValue>;

    static KeyBindingSnapshot take(const sim::registry::RegistryStore& registry);

    // What is wrong with `registry` measured against these bindings from before any key was
    // taken over; empty when nothing is.
    std::vector<std::string> check(const sim::registry::RegistryStore& registry) const;

    struct Key {
        Values release;
        Values hold;
        Values shell;
    };
    const Key& key(std::size_t index) const { return keys_[index]; }

private:
    // The backup that taking key `index` over must leave.
    Values expectedBackup(std::size_t index) const;

    std::array<Key, kKeys> keys_;
};

}  // namespace chaos
