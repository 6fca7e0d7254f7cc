#pragma once
// The registry service: typed values in keys under the two root keys.
//
// Key and value names compare without regard to case. Every call returns a platform error code
// (kErrorSuccess on success). Deleting a key deletes everything below it.
#include <cstdint>

#include "platform/handle.h"
#include "platform/results.h"

namespace platform {

// Value types.
inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegMultiSz = 7;
inline constexpr std::uint32_t kRegQword = 11;

// What createKey did.
inline constexpr std::uint32_t kRegCreatedNewKey = 1;
inline constexpr std::uint32_t kRegOpenedExistingKey = 2;

class Registry {
public:
    virtual ~Registry() = default;

    virtual std::uint32_t openKey(RegKey parent, const char16_t* subKey, RegKey* result) = 0;
    // Creates every missing key on the path; `disposition` may be null.
    virtual std::uint32_t createKey(RegKey parent, const char16_t* subKey, RegKey* result,
                                    std::uint32_t* disposition) = 0;
    // With `data` null, reports the type and the size needed. With a buffer too small, returns
    // kErrorMoreData and the size needed in `*size`. `type` may be null; `size` may be null only
    // when `data` is. A null or empty name is the key's default value.
    virtual std::uint32_t queryValue(RegKey key, const char16_t* name, std::uint32_t* type,
                                     std::uint8_t* data, std::uint32_t* size) = 0;
    virtual std::uint32_t setValue(RegKey key, const char16_t* name, std::uint32_t type,
                                   const std::uint8_t* data, std::uint32_t size) = 0;
    virtual std::uint32_t deleteValue(RegKey key, const char16_t* name) = 0;
    virtual std::uint32_t deleteKey(RegKey parent, const char16_t* subKey) = 0;
    virtual std::uint32_t closeKey(RegKey key) = 0;
};

}  // namespace platform
