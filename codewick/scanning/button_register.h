#pragma once
// The button state register: a 32-bit hardware register at physical address 0x804210EC that
// holds the index of the hardware key being held, and another value while none is. The scan
// thread maps it (uncached, so every read reaches the hardware) when it starts and unmaps it when
// it ends.
#include <cstdint>

#include "platform/physical_memory.h"

namespace codewick::scanning {

inline constexpr std::uint32_t kButtonStateAddress = 0x804210EC;
inline constexpr std::uint32_t kButtonStateSize = 4;

class ButtonRegister {
public:
    explicit ButtonRegister(platform::PhysicalMemory& memory) : memory_(memory) {}
    ButtonRegister(const ButtonRegister&) = delete;
    ButtonRegister& operator=(const ButtonRegister&) = delete;
    ~ButtonRegister() { unmap(); }

    bool map();
    void unmap();
    bool mapped() const { return register_ != nullptr; }
    // The register's value; only while mapped.
    std::uint32_t read() const { return *register_; }

private:
    platform::PhysicalMemory& memory_;
    volatile std::uint32_t* register_ = nullptr;
};

}  // namespace codewick::scanning
