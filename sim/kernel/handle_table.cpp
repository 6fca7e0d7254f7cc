#include "sim/kernel/handle_table.h"

#include <cstdio>
#include <string>

namespace sim::kernel {

// Handle value: generation in the high bits, (slot + 1) * 4 in the low 18 bits, as the
// platform's handles are multiples of four. Never 0 and never 0xFFFFFFFF.
platform::Handle HandleTable::insert(std::shared_ptr<KernelObject> object) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        if (slots_.size() >= kMaxSlots) {
            return platform::kNullHandle;
        }
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.object = std::move(object);
    s.generation = (s.generation + 1) & 0x1FFF;
    ++open_;
    return platform::Handle{(s.generation << (kSlotBits + 2)) | ((slot + 1) << 2)};
}

const HandleTable::Slot* HandleTable::slotOf(platform::Handle handle) const {
    if (!handle.valid() || (handle.value & 3) != 0) {
        return nullptr;
    }
    const std::uint32_t slot = ((handle.value >> 2) & ((1u << kSlotBits) - 1)) - 1;
    const std::uint32_t generation = handle.value >> (kSlotBits + 2);
    if (slot >= slots_.size() || slots_[slot].generation != generation ||
        slots_[slot].object == nullptr) {
        return nullptr;
    }
    return &slots_[slot];
}

KernelObject* HandleTable::find(platform::Handle handle) const {
    const Slot* s = slotOf(handle);
    return s != nullptr ? s->object.get() : nullptr;
}

std::shared_ptr<KernelObject> HandleTable::share(platform::Handle handle) const {
    const Slot* s = slotOf(handle);
    return s != nullptr ? s->object : nullptr;
}

bool HandleTable::close(platform::Handle handle) {
    const Slot* s = slotOf(handle);
    if (s == nullptr) {
        return false;
    }
    const auto slot = static_cast<std::uint32_t>(s - slots_.data());
    // Release the object after the table is consistent: its destructor may reach the kernel.
    std::shared_ptr<KernelObject> released = std::move(slots_[slot].object);
    free_.push_back(slot);
    --open_;
    return true;
}

void HandleTable::closeAll() {
    std::vector<std::shared_ptr<KernelObject>> released;
    for (std::uint32_t slot = 0; slot < slots_.size(); ++slot) {
        if (slots_[slot].object != nullptr) {
            released.push_back(std::move(slots_[slot].object));
            free_.push_back(slot);
        }
    }
    open_ = 0;
}

std::vector<std::string> HandleTable::describeOpen() const {
    std::vector<std::string> lines;
    for (std::uint32_t slot = 0; slot < slots_.size(); ++slot) {
        if (slots_[slot].object != nullptr) {
            char line[64];
            std::snprintf(line, sizeof line, "0x%08X %s",
                          (slots_[slot].generation << (kSlotBits + 2)) | ((slot + 1) << 2),
                          slots_[slot].object->kind());
            lines.emplace_back(line);
        }
    }
    return lines;
}

}  // namespace sim::kernel
