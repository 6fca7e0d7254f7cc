/*
 * Finds and records named events through weak pointers, so the table keeps no event alive by
 * itself.
 */
#include "sim/kernel/object_namespace.h"

#include <algorithm>

namespace sim::kernel {

std::shared_ptr<Event> ObjectNamespace::findEvent(std::u16string_view name) {
    auto it = events_.find(name);
    if (it == events_.end()) {
        return nullptr;
    }
    auto event = it->second.lock();
    if (event == nullptr) {
        events_.erase(it);
    }
    return event;
}

void ObjectNamespace::addEvent(std::u16string_view name, const std::shared_ptr<Event>& event) {
    if (events_.size() >= sweepAt_) {
        std::erase_if(events_, [](const auto& entry) { return entry.second.expired(); });
        // With 20 names left after a sweep the next one waits for 40; with 3 left it waits for 16.
        sweepAt_ = std::max(kFirstSweep, 2 * events_.size());
    }
    events_.insert_or_assign(std::u16string(name), event);
}

}  // namespace sim::kernel
