#pragma once
// Kernel object handles and the other opaque numbers the platform hands out.
//
// A handle is only a number: the kernel behind the platform layer owns the object it names.
// Two values never name an object, the null handle and the invalid handle value; every call
// made with either fails. Creation calls return one of them on failure, as the platform does
// (events and threads return null, files and ports return the invalid value), so callers test
// `valid()` rather than comparing with one of the two.
#include <cstdint>

namespace platform {

struct Handle {
    std::uint32_t value = 0;

    constexpr bool valid() const { return value != 0 && value != 0xFFFFFFFFu; }
    friend constexpr bool operator==(Handle, Handle) = default;
};

inline constexpr Handle kNullHandle{0};
inline constexpr Handle kInvalidHandle{0xFFFFFFFFu};

// A loaded run-time library, released with Libraries::freeLibrary (not closeHandle).
struct Module {
    std::uint32_t value = 0;

    constexpr bool valid() const { return value != 0; }
    friend constexpr bool operator==(Module, Module) = default;
};

// An open registry key, released with Registry::closeKey. The two root keys are predefined.
struct RegKey {
    std::uint32_t value = 0;

    constexpr bool valid() const { return value != 0; }
    friend constexpr bool operator==(RegKey, RegKey) = default;
};

inline constexpr RegKey kHKeyCurrentUser{0x80000001u};
inline constexpr RegKey kHKeyLocalMachine{0x80000002u};

}  // namespace platform
