#pragma once
// The registry service on the desktop's registry. Keys open for reading and writing, as the
// handheld opens every key; where the desktop refuses writing (HKEY_LOCAL_MACHINE for a user
// without administrator rights), a key opens for reading only and writes to it then fail with
// kErrorAccessDenied.
#include "platform/registry.h"

namespace win32 {

class RegistryService final : public platform::Registry {
public:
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
};

}  // namespace win32
