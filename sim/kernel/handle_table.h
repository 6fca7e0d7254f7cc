#pragma once
// One process's handles: numbers naming kernel objects the process holds.
//
// A handle value carries its slot and a generation, so a handle used after it was closed fails
// even when its slot has been reused. Slots are reused, so a steady open-close pattern (an event
// opened and closed at every scan) costs no allocation.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "sim/kernel/kernel_object.h"

namespace sim::kernel {

class HandleTable {
public:
    // A new handle for the object; kNullHandle when the table is full.
    platform::Handle insert(std::shared_ptr<KernelObject> object);
    // Whether insert would fail now.
    bool full() const { return free_.empty() && slots_.size() >= kMaxSlots; }
    // The object a handle names, or null for a closed, foreign or invalid handle.
    KernelObject* find(platform::Handle handle) const;
    std::shared_ptr<KernelObject> share(platform::Handle handle) const;
    bool close(platform::Handle handle);
    void closeAll();
    std::size_t openCount() const { return open_; }
    // A line per open handle ("0x00040004 event"), for reports of handles left open.
    std::vector<std::string> describeOpen() const;

private:
    struct Slot {
        std::shared_ptr<KernelObject> object;
        std::uint32_t generation = 0;
    };
    static constexpr std::uint32_t kSlotBits = 16;
    static constexpr std::size_t kMaxSlots = (std::size_t{1} << kSlotBits) - 1;

    const Slot* slotOf(platform::Handle handle) const;

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t open_ = 0;
};

}  // namespace sim::kernel
