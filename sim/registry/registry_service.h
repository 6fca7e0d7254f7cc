#pragma once
// The registry calls of one process, over its machine's RegistryStore.
//
// The service keeps the process's table of open keys: each openKey or createKey hands out a new
// RegKey, valid until closeKey; the two root keys are always valid and closing them does
// nothing. A handle value is never handed out twice in a row for the same table slot, so a call
// with a closed handle fails with kErrorInvalidHandle rather than reaching another key. A handle
// whose key was deleted (through any handle or process) fails with kErrorKeyDeleted, even if a
// key of the same name was created again since, and can still be closed.
//
// Null pointers where a call needs one give kErrorInvalidParameter. Only opening a key allocates
// (the table grows to the most keys open at once); lookups copy no names.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/registry.h"
#include "sim/registry/registry_store.h"

namespace sim::registry {

class RegistryService final : public platform::Registry {
public:
    explicit RegistryService(RegistryStore& store);

    std::uint32_t openKey(platform::RegKey parent, const char16_t* subKey,
                          platform::RegKey* result) override;
    std::uint32_t createKey(platform::RegKey parent, const char16_t* subKey,
                            platform::RegKey* result, std::uint32_t* disposition) override;
    std::uint32_t queryValue(platform::RegKey key, const char16_t* name, std::uint32_t* type,
                             std::uint8_t* data, std::uint32_t* size) override;
    std::uint32_t setValue(platform::RegKey key, const char16_t* name, std::uint32_t type,
                           const std::uint8_t* data, std::uint32_t size) override;
    std::uint32_t deleteValue(platform::RegKey key, const char16_t* name) override;
    std::uint32_t deleteKey(platform::RegKey parent, const char16_t* subKey) override;
    std::uint32_t closeKey(platform::RegKey key) override;

    // How many keys the process holds open (roots not counted), to find leaked handles.
    std::size_t openKeyCount() const { return openKeys_; }

private:
    struct Slot {
        RegistryStore::KeyId key = RegistryStore::kNoKey;  // kNoKey while the slot is free
        std::uint16_t generation = 1;
    };

    // kErrorInvalidHandle for a handle this table never gave or has closed, kErrorKeyDeleted
    // for one whose key is gone.
    std::uint32_t resolve(platform::RegKey handle, RegistryStore::KeyId* key) const;
    // The slot a handle value names, or null when it names none that is open.
    const Slot* slotOf(platform::RegKey handle) const;
    std::uint32_t addHandle(RegistryStore::KeyId key, platform::RegKey* result);

    RegistryStore& store_;
    std::vector<Slot> slots_;
    std::vector<std::uint16_t> freeSlots_;
    std::size_t openKeys_ = 0;
};

}  // namespace sim::registry
