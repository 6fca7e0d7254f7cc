#pragma once
// The handles of drawing objects that windows refer to: fonts, icons, brushes, bitmaps and
// drawing contexts. Each is only a number; the service that made the object owns it. The null
// value names no object, and every call made with it fails (or, where the platform says so,
// means "none": no class icon, no background brush).
#include <cstdint>

namespace platform {

struct Hfont {
    std::uint32_t value = 0;
    constexpr bool valid() const { return value != 0; }
    friend constexpr bool operator==(Hfont, Hfont) = default;
};

struct Hicon {
    std::uint32_t value = 0;
    constexpr bool valid() const { return value != 0; }
    friend constexpr bool operator==(Hicon, Hicon) = default;
};

struct Hbrush {
    std::uint32_t value = 0;
    constexpr bool valid() const { return value != 0; }
    friend constexpr bool operator==(Hbrush, Hbrush) = default;
};

struct Hbitmap {
    std::uint32_t value = 0;
    constexpr bool valid() const { return value != 0; }
    friend constexpr bool operator==(Hbitmap, Hbitmap) = default;
};

struct Hdc {
    std::uint32_t value = 0;
    constexpr bool valid() const { return value != 0; }
    friend constexpr bool operator==(Hdc, Hdc) = default;
};

}  // namespace platform
