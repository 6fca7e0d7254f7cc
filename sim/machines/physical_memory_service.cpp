/*
 * Gives a process access to the keyboard driver's button register as if it were mapped physical
 * memory, and tracks what is mapped. A successful map records the pointer, and an unmap succeeds
 * only for a pointer still on record.
 */
#include "sim/machines/physical_memory_service.h"

#include <algorithm>

#include "platform/results.h"
#include "sim/machines/machine.h"

namespace sim::machines {

volatile std::uint32_t* PhysicalMemoryService::mapPhysical(std::uint32_t address,
                                                           std::uint32_t size,
                                                           std::uint32_t flags) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("mapPhysical", address);
    kernel::SimThread& self = scope.thread();
    hw::KeyboardDriver* keys = machine_.keys();
    // A register mapped through the cache would show stale values; only uncached mappings of a
    // readable kind are given.
    const bool accessKnown = (flags & (platform::kPageReadOnly | platform::kPageReadWrite)) != 0;
    // Needs a keyboard driver, a known access kind and the no-cache flag: kPageReadWrite alone is
    // refused, with kPageNoCache added it goes on. The register then judges address and size, and
    // its null counts as the same invalid parameter.
    volatile std::uint32_t* word =
        keys != nullptr && accessKnown && (flags & platform::kPageNoCache) != 0
            ? keys->buttonRegister().map(address, size)
            : nullptr;
    if (word == nullptr) {
        self.lastError = platform::kErrorInvalidParameter;
        return nullptr;
    }
    // Recorded once per call, so a word mapped twice needs two unmaps.
    mappings_.push_back(word);
    self.lastError = platform::kErrorSuccess;
    return word;
}

bool PhysicalMemoryService::unmapPhysical(volatile std::uint32_t* mapped) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("unmapPhysical", 0);
    kernel::SimThread& self = scope.thread();
    const auto it = std::find(mappings_.begin(), mappings_.end(), mapped);
    if (mapped == nullptr || it == mappings_.end()) {
        self.lastError = platform::kErrorInvalidParameter;
        return false;
    }
    // Erases a single entry, leaving any other mapping of the same word valid.
    mappings_.erase(it);
    self.lastError = platform::kErrorSuccess;
    return true;
}

}  // namespace sim::machines
