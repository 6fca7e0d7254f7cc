/*
 * Turns a process's registry calls into RegistryStore calls, with a slot table standing between
 * handle values and store key ids. Each call that takes a handle other than closeKey first goes
 * through resolve, which yields a live key id or an error, and then passes that id to the store.
 * Opening and creating end in addHandle, which fills a slot, and closeKey empties it again for
 * reuse. The service holds no registry data itself, so a deletion made elsewhere in the store
 * shows up at the next resolve.
 */
#include "sim/registry/registry_service.h"

#include <cstring>
#include <span>
#include <string_view>

#include "platform/results.h"

namespace sim::registry {

namespace {

using platform::kErrorInvalidHandle;
using platform::kErrorInvalidParameter;
using platform::kErrorSuccess;

// A handle value is the slot's generation above its index plus one. Generations stay below
// 0x8000 so no value reaches the predefined root keys (0x8000000x) or the two never-valid values.
constexpr std::uint32_t kIndexBits = 16;
// The low half holds index plus one, so the last index is 0xFFFE and a low half of zero names no
// slot.
constexpr std::size_t kMaxSlots = 0xFFFF;
constexpr std::uint16_t kMaxGeneration = 0x7FFF;

// A null pointer reads as empty text, because building a view from null is undefined. A null
// sub-key therefore opens the parent itself, and a null value name means the value with the empty
// name.
std::u16string_view textOf(const char16_t* text) {
    return text == nullptr ? std::u16string_view() : std::u16string_view(text);
}

}  // namespace

RegistryService::RegistryService(RegistryStore& store) : store_(store) {}

// Splits the value and checks both halves: 0x00020003 means index 2 in generation 2.
const RegistryService::Slot* RegistryService::slotOf(platform::RegKey handle) const {
    const std::uint32_t index = (handle.value & 0xFFFF) - 1;
    const std::uint32_t generation = handle.value >> kIndexBits;
    // A low half of zero has wrapped index round to 0xFFFFFFFF. Both tests must come before slots_
    // is indexed.
    if ((handle.value & 0xFFFF) == 0 || index >= slots_.size()) {
        return nullptr;
    }
    const Slot& slot = slots_[index];
    // The generation alone is not enough: closeKey has already moved a free slot on to its next
    // generation, so a value not yet handed out would match. The key test rejects it.
    return slot.key != RegistryStore::kNoKey && slot.generation == generation ? &slot : nullptr;
}

// Roots bypass the table. On failure *key is left as it was.
std::uint32_t RegistryService::resolve(platform::RegKey handle, RegistryStore::KeyId* key) const {
    if (handle == platform::kHKeyLocalMachine) {
        *key = store_.rootKey(RegistryRoot::kLocalMachine);
        return kErrorSuccess;
    }
    if (handle == platform::kHKeyCurrentUser) {
        *key = store_.rootKey(RegistryRoot::kCurrentUser);
        return kErrorSuccess;
    }
    const Slot* slot = slotOf(handle);
    if (slot == nullptr) {
        return kErrorInvalidHandle;
    }
    // Asked on every call, as the slot is not told when its key goes. The slot stays taken until
    // closeKey.
    if (!store_.keyExists(slot->key)) {
        return kErrorKeyDeleted;
    }
    *key = slot->key;
    return kErrorSuccess;
}

// Prefers the slot freed last and grows the table only when none is free. Opening the same key
// twice takes two slots, each closed on its own.
std::uint32_t RegistryService::addHandle(RegistryStore::KeyId key, platform::RegKey* result) {
    std::uint32_t index = 0;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else if (slots_.size() < kMaxSlots) {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        return platform::kErrorNotEnoughMemory;
    }
    // The generation is used as closeKey left it: slot 2 in generation 1 gives 0x00010003.
    Slot& slot = slots_[index];
    slot.key = key;
    ++openKeys_;
    *result = platform::RegKey{(std::uint32_t{slot.generation} << kIndexBits) | (index + 1)};
    return kErrorSuccess;
}

std::uint32_t RegistryService::openKey(platform::RegKey parent, const char16_t* subKey,
                                       platform::RegKey* result) {
    if (result == nullptr) {
        return kErrorInvalidParameter;
    }
    *result = platform::RegKey{};
    RegistryStore::KeyId key = RegistryStore::kNoKey;
    std::uint32_t code = resolve(parent, &key);
    if (code == kErrorSuccess) {
        // The parent id is passed by value, so the same variable can take the result.
        code = store_.openKey(key, textOf(subKey), &key);
    }
    return code == kErrorSuccess ? addHandle(key, result) : code;
}

std::uint32_t RegistryService::createKey(platform::RegKey parent, const char16_t* subKey,
                                         platform::RegKey* result, std::uint32_t* disposition) {
    if (result == nullptr) {
        return kErrorInvalidParameter;
    }
    *result = platform::RegKey{};
    RegistryStore::KeyId key = RegistryStore::kNoKey;
    bool created = false;
    std::uint32_t code = resolve(parent, &key);
    if (code == kErrorSuccess) {
        code = store_.createKey(key, textOf(subKey), &key, &created);
    }
    if (code == kErrorSuccess) {
        code = addHandle(key, result);
    }
    // Written only once the handle exists, so a failed call leaves the caller's disposition alone.
    if (code == kErrorSuccess && disposition != nullptr) {
        *disposition = created ? platform::kRegCreatedNewKey : platform::kRegOpenedExistingKey;
    }
    return code;
}

// With null data this only reports type and size. With a buffer, *size is its capacity on entry
// and the value's size on return: a 4-byte value and a capacity of 2 give 4 and kErrorMoreData,
// with nothing copied.
std::uint32_t RegistryService::queryValue(platform::RegKey key, const char16_t* name,
                                          std::uint32_t* type, std::uint8_t* data,
                                          std::uint32_t* size) {
    if (data != nullptr && size == nullptr) {
        return kErrorInvalidParameter;
    }
    RegistryStore::KeyId id = RegistryStore::kNoKey;
    if (const std::uint32_t code = resolve(key, &id); code != kErrorSuccess) {
        return code;
    }
    const RegistryValue* value = store_.findValue(id, textOf(name));
    if (value == nullptr) {
        return platform::kErrorFileNotFound;
    }
    // Values come in through setValue's 32-bit size, so their size always fits.
    const auto needed = static_cast<std::uint32_t>(value->data.size());
    // Set before the capacity check, so the caller learns the type even with kErrorMoreData.
    if (type != nullptr) {
        *type = value->type;
    }
    if (data != nullptr && *size < needed) {
        *size = needed;
        return platform::kErrorMoreData;
    }
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (data != nullptr && needed != 0) {
        std::memcpy(data, value->data.data(), needed);
    }
    if (size != nullptr) {
        *size = needed;
    }
    return kErrorSuccess;
}

std::uint32_t RegistryService::setValue(platform::RegKey key, const char16_t* name,
                                        std::uint32_t type, const std::uint8_t* data,
                                        std::uint32_t size) {
    // Null data with size zero is allowed and stores an empty value.
    if (data == nullptr && size != 0) {
        return kErrorInvalidParameter;
    }
    RegistryStore::KeyId id = RegistryStore::kNoKey;
    if (const std::uint32_t code = resolve(key, &id); code != kErrorSuccess) {
        return code;
    }
    return store_.setValue(id, textOf(name), type, std::span<const std::uint8_t>(data, size));
}

std::uint32_t RegistryService::deleteValue(platform::RegKey key, const char16_t* name) {
    RegistryStore::KeyId id = RegistryStore::kNoKey;
    if (const std::uint32_t code = resolve(key, &id); code != kErrorSuccess) {
        return code;
    }
    return store_.deleteValue(id, textOf(name));
}

std::uint32_t RegistryService::deleteKey(platform::RegKey parent, const char16_t* subKey) {
    // Null is refused here instead of being read as an empty path.
    if (subKey == nullptr) {
        return kErrorInvalidParameter;
    }
    RegistryStore::KeyId id = RegistryStore::kNoKey;
    if (const std::uint32_t code = resolve(parent, &id); code != kErrorSuccess) {
        return code;
    }
    return store_.deleteKey(id, subKey);
}

std::uint32_t RegistryService::closeKey(platform::RegKey key) {
    if (key == platform::kHKeyLocalMachine || key == platform::kHKeyCurrentUser) {
        return kErrorSuccess;
    }
    // Uses slotOf and not resolve, so that a handle whose key was deleted can still give its slot
    // back.
    if (slotOf(key) == nullptr) {
        return kErrorInvalidHandle;
    }
    const std::uint32_t index = (key.value & 0xFFFF) - 1;
    Slot& slot = slots_[index];
    slot.key = RegistryStore::kNoKey;
    // Moving the generation on makes the closed value stale at once: after 0x00010001 the slot
    // next gives 0x00020001. The count returns to 1, not 0, so the upper half of a handle is never
    // zero.
    slot.generation =
        slot.generation == kMaxGeneration ? 1 : static_cast<std::uint16_t>(slot.generation + 1);
    freeSlots_.push_back(static_cast<std::uint16_t>(index));
    --openKeys_;
    return kErrorSuccess;
}

}  // namespace sim::registry
