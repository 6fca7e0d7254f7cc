/*
 * Reads, writes and deletes values in the handheld's registry through the link's remote API. Each
 * operation opens its own key and closes it again before returning, so no key handle is kept
 * between calls. Fixed-size values land directly in the caller's variable, while strings pass
 * through the link's shared buffer and are then cut to the caller's capacity. Where a result is
 * returned, the remote error codes are folded into RegistryDone or RegistryFailed.
 */
#include "desktop/device_registry.h"

#include <cstring>

#include "contracts/device_facts.h"
#include "contracts/update_status.h"
#include "platform/registry.h"

namespace desktop {

namespace {

// In the order they are deleted.
const char16_t* const kDeviceFacts[] = {
    contracts::kBootVersionValue, contracts::kInstallBarcodeValue, contracts::kSdFreeSpaceValue,
    contracts::kSdSizeValue,      contracts::kSdResultValue,       contracts::kInfoDoneValue,
};

// Opens (creating when missing) "Software\Veltra".
bool openFactsKey(platform::Rapi& rapi, platform::RegKey* key) {
    // Because this creates the key, even a read leaves an empty key on a handheld that had none;
    // the value query after it then fails.
    return rapi.CeRegCreateKeyEx(platform::kHKeyLocalMachine, contracts::kFactsKey, 0, nullptr, 0,
                                 0, nullptr, key, nullptr) == platform::kErrorSuccess;
}

// Reads a fixed-size value of `type` under "Software\Veltra" straight into `destination`.
LinkResult readFact(DeviceLink& link, const char16_t* valueName, std::uint32_t type,
                    void* destination, std::uint32_t size) {
    platform::Rapi& rapi = link.rapi();
    platform::RegKey key;
    if (!openFactsKey(rapi, &key)) {
        return LinkResult::RegistryFailed;
    }
    std::uint32_t foundType = platform::kRegNone;
    // Goes in as the room at the destination and comes back as the size of the stored value.
    std::uint32_t foundSize = size;
    const std::uint32_t error = rapi.CeRegQueryValueEx(
        key, valueName, nullptr, &foundType, static_cast<std::uint8_t*>(destination), &foundSize);
    rapi.CeRegCloseKey(key);
    // Type and size are checked only after the query has written, so a 4-byte value of another
    // type fails here yet has already changed the destination. Callers must go by the result.
    return error == platform::kErrorSuccess && foundType == type && foundSize == size
               ? LinkResult::RegistryDone
               : LinkResult::RegistryFailed;
}

}  // namespace

LinkResult readDeviceString(DeviceLink& link, const char16_t* keyPath, const char16_t* valueName,
                            void* destination, std::uint32_t capacity) {
    platform::Rapi& rapi = link.rapi();
    platform::RegKey key;
    if (rapi.CeRegOpenKeyEx(platform::kHKeyLocalMachine, keyPath, 0, 0, &key) !=
        platform::kErrorSuccess) {
        return LinkResult::RegistryFailed;
    }
    std::uint32_t type = platform::kRegNone;
    std::uint32_t size = 0;
    // With no data pointer this first query fetches only type and size, so the buffer can be sized
    // before any data is moved.
    std::uint32_t error = rapi.CeRegQueryValueEx(key, valueName, nullptr, &type, nullptr, &size);
    // An odd size holds no whole wide character: there is nothing sound to copy.
    char16_t* buffer = nullptr;
    if (error == platform::kErrorSuccess && size % 2 != 0) {
        error = platform::kErrorInvalidParameter;
    } else if (error == platform::kErrorSuccess && size > 0) {
        buffer = link.stringBuffer(size);
        error = buffer != nullptr ? platform::kErrorSuccess : platform::kErrorNotEnoughMemory;
    }
    if (error == platform::kErrorSuccess) {
        // The size from the first look is passed as the room, even when the shared buffer is
        // larger, so a value that grew between the two queries fails instead of overrunning. For
        // an empty value the buffer is null and this again asks only for the size.
        error = rapi.CeRegQueryValueEx(key, valueName, nullptr, &type,
                                       reinterpret_cast<std::uint8_t*>(buffer), &size);
    }
    rapi.CeRegCloseKey(key);
    if (error != platform::kErrorSuccess) {
        return LinkResult::RegistryFailed;
    }
    // Without a buffer (a value of size 0 at the first look) nothing is copied.
    if (buffer != nullptr) {
        // No terminator is added: a 14-byte value read with a capacity of 12 fills all 12 bytes
        // with text. A shorter value leaves the rest of the destination as the caller prepared it.
        std::memcpy(destination, buffer, size < capacity ? size : capacity);
    }
    return LinkResult::RegistryDone;
}

LinkResult readDeviceDword(DeviceLink& link, const char16_t* valueName,
                           std::uint32_t* destination) {
    return readFact(link, valueName, platform::kRegDword, destination, sizeof *destination);
}

LinkResult readDeviceQword(DeviceLink& link, const char16_t* valueName,
                           std::uint64_t* destination) {
    return readFact(link, valueName, platform::kRegQword, destination, sizeof *destination);
}

LinkResult writeUpdateStatus(DeviceLink& link, std::uint32_t value) {
    platform::Rapi& rapi = link.rapi();
    platform::RegKey key;
    if (!openFactsKey(rapi, &key)) {
        return LinkResult::RegistryFailed;
    }
    std::uint8_t bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    const std::uint32_t error = rapi.CeRegSetValueEx(key, contracts::kDesktopUpdateValue, 0,
                                                     platform::kRegDword, bytes, sizeof bytes);
    rapi.CeRegCloseKey(key);
    return error == platform::kErrorSuccess ? LinkResult::RegistryDone : LinkResult::RegistryFailed;
}

LinkResult clearUpdateStatus(DeviceLink& link) {
    platform::Rapi& rapi = link.rapi();
    platform::RegKey key;
    // Opened, not created: clearing a status must not leave a new key behind.
    std::uint32_t error = rapi.CeRegOpenKeyEx(platform::kHKeyLocalMachine, contracts::kFactsKey,
                                              0, 0, &key);
    if (error == platform::kErrorSuccess) {
        error = rapi.CeRegDeleteValue(key, contracts::kDesktopUpdateValue);
        rapi.CeRegCloseKey(key);
    }
    // No key or no value: nothing is left to be taken for a status.
    return error == platform::kErrorSuccess || error == platform::kErrorFileNotFound
               ? LinkResult::RegistryDone
               : LinkResult::RegistryFailed;
}

void clearDeviceFacts(DeviceLink& link) {
    platform::Rapi& rapi = link.rapi();
    // The key is opened anew for each name, so a failure on one value does not keep the others
    // from being tried.
    for (const char16_t* name : kDeviceFacts) {
        platform::RegKey key;
        if (rapi.CeRegOpenKeyEx(platform::kHKeyLocalMachine, contracts::kFactsKey, 0, 0, &key) ==
            platform::kErrorSuccess) {
            rapi.CeRegDeleteValue(key, name);
            rapi.CeRegCloseKey(key);
        }
    }
}

}  // namespace desktop
