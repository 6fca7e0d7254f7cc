/*
 * Each method converts the platform's key handle and UTF-16 text to their Win32 forms, calls the
 * desktop registry and hands back the status code as the return value. The class holds no state,
 * so nothing is shared between calls. A key obtained from openKey or createKey belongs to the
 * caller until it is passed to closeKey.
 */
#include "win32/backend/registry_service.h"

#include <windows.h>

#include "win32/backend/handles.h"
#include "win32/backend/wide_text.h"

namespace win32 {

namespace {

constexpr REGSAM kReadWrite = KEY_READ | KEY_WRITE;

}  // namespace

std::uint32_t RegistryService::openKey(platform::RegKey parent, const char16_t* subKey,
                                       platform::RegKey* result) {
    // Refused before the call, since a key opened with nowhere to put its handle could not be
    // closed again.
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    HKEY key = nullptr;
    LONG status = RegOpenKeyExW(native(parent), wide(subKey), 0, kReadWrite, &key);
    // Only a refusal leads to a second try; a missing key, for example, returns its error at once.
    // The second status replaces the first, so a return of success does not tell which access was
    // granted.
    if (status == ERROR_ACCESS_DENIED) {
        status = RegOpenKeyExW(native(parent), wide(subKey), 0, KEY_READ, &key);
    }
    *result = status == ERROR_SUCCESS ? regKey(key) : platform::RegKey{};
    return static_cast<std::uint32_t>(status);
}

std::uint32_t RegistryService::createKey(platform::RegKey parent, const char16_t* subKey,
                                         platform::RegKey* result, std::uint32_t* disposition) {
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    HKEY key = nullptr;
    DWORD done = 0;
    // Opens the key if it exists and creates it otherwise. Unlike openKey there is no second try
    // for reading only, so a refusal goes straight to the caller.
    const LONG status = RegCreateKeyExW(native(parent), wide(subKey), 0, nullptr,
                                        REG_OPTION_NON_VOLATILE, kReadWrite, nullptr, &key, &done);
    *result = status == ERROR_SUCCESS ? regKey(key) : platform::RegKey{};
    // On failure the caller's disposition keeps its earlier value, while result is reset to an
    // empty key.
    if (status == ERROR_SUCCESS && disposition != nullptr) {
        *disposition = done;
    }
    return static_cast<std::uint32_t>(status);
}

std::uint32_t RegistryService::queryValue(platform::RegKey key, const char16_t* name,
                                          std::uint32_t* type, std::uint8_t* data,
                                          std::uint32_t* size) {
    // Data without a size is refused because the buffer's capacity would be unknown.
    if (data != nullptr && size == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    DWORD found = 0;
    // Goes in as the buffer's capacity and comes out as the value's length in bytes.
    DWORD bytes = size != nullptr ? *size : 0;
    const LONG status = RegQueryValueExW(native(key), wide(name), nullptr, &found, data,
                                         size != nullptr ? &bytes : nullptr);
    // A buffer that is too small still reports type and length: for a 10-byte value and a capacity
    // of 4, the caller gets ERROR_MORE_DATA and a size of 10, and can retry with enough room.
    if (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        if (type != nullptr) {
            *type = found;
        }
        if (size != nullptr) {
            *size = bytes;
        }
    }
    return static_cast<std::uint32_t>(status);
}

std::uint32_t RegistryService::setValue(platform::RegKey key, const char16_t* name,
                                        std::uint32_t type, const std::uint8_t* data,
                                        std::uint32_t size) {
    return static_cast<std::uint32_t>(RegSetValueExW(native(key), wide(name), 0, type, data, size));
}

std::uint32_t RegistryService::deleteValue(platform::RegKey key, const char16_t* name) {
    return static_cast<std::uint32_t>(RegDeleteValueW(native(key), wide(name)));
}

std::uint32_t RegistryService::deleteKey(platform::RegKey parent, const char16_t* subKey) {
    // A key and everything below it; a null or empty path would empty the parent instead.
    if (subKey == nullptr || subKey[0] == u'\0') {
        return ERROR_INVALID_PARAMETER;
    }
    return static_cast<std::uint32_t>(RegDeleteTreeW(native(parent), wide(subKey)));
}

std::uint32_t RegistryService::closeKey(platform::RegKey key) {
    return static_cast<std::uint32_t>(RegCloseKey(native(key)));
}

}  // namespace win32
