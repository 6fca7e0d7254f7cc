#include "sim/kernel/object_namespace.h"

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
    events_.insert_or_assign(std::u16string(name), event);
}

}  // namespace sim::kernel
