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
#include "sim/kernel/slot_table.h"

namespace sim::kernel {

class HandleTable {
public:
    // A new handle for the object; kNullHandle when the table is full.
    platform::Handle insert(std::shared_ptr<KernelObject> object);
    // Whether insert would fail now.
    bool full() const { return slots_.full(); }
    // The object a handle names, or null for a closed, foreign or invalid handle.
    KernelObject* find(platform::Handle handle) const;
    std::shared_ptr<KernelObject> share(platform::Handle handle) const;
    bool close(platform::Handle handle);
    void closeAll();
    std::size_t openCount() const { return slots_.size(); }
    // The slots the table holds, open or free.
    std::size_t slotCount() const { return slots_.slotCount(); }
    // A line per open handle ("0x00040004 event"), for reports of handles left open.
    std::vector<std::string> describeOpen() const;

private:
    // Generation in the high bits, (slot + 1) * 4 in the low 18 bits, as the platform's handles
    // are multiples of four.
    SlotTable<std::shared_ptr<KernelObject>> slots_{{0, 2, 16, 13}};
};

}  // namespace sim::kernel
