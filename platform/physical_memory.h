#pragma once
// Physical memory: mapping a range of physical addresses (a device register) into the calling
// process, uncached, so every read reaches the device.
//
// A register is read through the returned pointer as a volatile 32-bit word. The mapping stays
// valid until it is unmapped or the process ends; a mapping is unmapped once. Failing calls
// leave their reason as the thread's last error.
#include <cstdint>

#include "platform/results.h"

namespace platform {

// Access flags of mapPhysical.
inline constexpr std::uint32_t kPageReadOnly = 0x02;
inline constexpr std::uint32_t kPageReadWrite = 0x04;
// Reads and writes reach the device at once (the only form a register may be mapped in).
inline constexpr std::uint32_t kPageNoCache = 0x200;

class PhysicalMemory {
public:
    virtual ~PhysicalMemory() = default;

    // Maps `size` bytes from the physical address `address` with the kPage... flags. Null with
    // kErrorInvalidParameter for a size of 0, a misaligned address, a range no device answers,
    // or flags without kPageNoCache and an access flag (kPageNoCache | kPageReadWrite is the
    // usual form for a register).
    virtual volatile std::uint32_t* mapPhysical(std::uint32_t address, std::uint32_t size,
                                                std::uint32_t flags) = 0;
    // Ends a mapping made by mapPhysical; false (kErrorInvalidParameter) for any other pointer.
    virtual bool unmapPhysical(volatile std::uint32_t* mapped) = 0;
};

}  // namespace platform
