#pragma once
// The physical memory calls of one process: device registers of its machine mapped into the
// process. The handheld has one register to map, the button state register; the PC has none.
// The mappings end with the process.
#include <cstdint>
#include <vector>

#include "platform/physical_memory.h"

namespace sim::machines {

class Machine;

class PhysicalMemoryService final : public platform::PhysicalMemory {
public:
    explicit PhysicalMemoryService(Machine& machine) : machine_(machine) {}

    volatile std::uint32_t* mapPhysical(std::uint32_t address, std::uint32_t size,
                                        std::uint32_t flags) override;
    bool unmapPhysical(volatile std::uint32_t* mapped) override;

    std::size_t mappingCount() const { return mappings_.size(); }

private:
    Machine& machine_;
    // One entry per live mapping; the same register mapped twice is two entries.
    std::vector<volatile std::uint32_t*> mappings_;
};

}  // namespace sim::machines
