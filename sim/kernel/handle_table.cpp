/*
 * Keeps a shared pointer to each kernel object under a handle value, so an open handle shares
 * ownership of its object; the lookups turn an invalid or unknown handle into null or false.
 */
#include "sim/kernel/handle_table.h"

#include <cstdio>
#include <string>

namespace sim::kernel {

platform::Handle HandleTable::insert(std::shared_ptr<KernelObject> object) {
    return platform::Handle{slots_.insert(std::move(object))};
}

KernelObject* HandleTable::find(platform::Handle handle) const {
    const auto* object = handle.valid() ? slots_.find(handle.value) : nullptr;
    return object != nullptr ? object->get() : nullptr;
}

std::shared_ptr<KernelObject> HandleTable::share(platform::Handle handle) const {
    // The returned copy keeps the object alive after its handle is closed, which the raw pointer
    // from find cannot do.
    const auto* object = handle.valid() ? slots_.find(handle.value) : nullptr;
    return object != nullptr ? *object : nullptr;
}

bool HandleTable::close(platform::Handle handle) {
    return handle.valid() && slots_.erase(handle.value);
}

void HandleTable::closeAll() {
    slots_.eraseIf([](std::uint32_t, const std::shared_ptr<KernelObject>&) { return true; });
}

std::vector<std::string> HandleTable::describeOpen() const {
    std::vector<std::string> lines;
    slots_.forEach([&](std::uint32_t id, const std::shared_ptr<KernelObject>& object) {
        // The number takes ten characters and a space follows, which leaves 52 for the kind before
        // snprintf cuts it.
        char line[64];
        std::snprintf(line, sizeof line, "0x%08X %s", id, object->kind());
        lines.emplace_back(line);
    });
    return lines;
}

}  // namespace sim::kernel
