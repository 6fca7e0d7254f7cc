#pragma once
// The button state register of the handheld: a 32-bit device register at physical address
// 0x804210EC that holds the index of the hardware key held down (0 ... 3), or kNoKeyHeld while
// no key is.
//
// Programs reach it only by mapping its physical address (the physical memory service asks
// `map` for the word); the keyboard driver sets it as keys go down and up. Reads through the
// mapping see every change at once, as an uncached register does.
#include <cstdint>

namespace sim::hw {

inline constexpr std::uint32_t kButtonRegisterAddress = 0x804210ECu;
inline constexpr std::uint32_t kButtonRegisterSize = 4;
inline constexpr std::uint32_t kNoKeyHeld = 0xFFFFFFFFu;

class ButtonRegister {
public:
    std::uint32_t value() const { return value_; }
    void set(std::uint32_t value) { value_ = value; }

    // The register's word for a mapping of `size` bytes from `address`, or null when that range
    // is not within the register's four bytes or does not start at its first.
    volatile std::uint32_t* map(std::uint32_t address, std::uint32_t size);

private:
    volatile std::uint32_t value_ = kNoKeyHeld;
};

}  // namespace sim::hw
