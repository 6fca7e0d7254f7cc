#pragma once
// Physical memory on a desktop: a program cannot map device registers there, and the handheld's
// registers (the button state register at 0x804210EC among them) do not exist. Every mapping
// fails with kErrorInvalidParameter, as a range no device answers does on the handheld; so the
// scan thread, which then cannot read which key is held, takes each press of the scan button's
// event as the press itself. The one exception: while the stand-in QXAPI.dll in the process
// holds the simulator's device connection, the button state register maps to the word it keeps
// as the simulated handheld's keys go down and up.
#include "platform/physical_memory.h"

namespace win32 {

class PhysicalMemoryService final : public platform::PhysicalMemory {
public:
    volatile std::uint32_t* mapPhysical(std::uint32_t address, std::uint32_t size,
                                        std::uint32_t flags) override;
    bool unmapPhysical(volatile std::uint32_t* mapped) override;
};

}  // namespace win32
