#pragma once
// The named kernel objects of one machine, shared by all its processes. Names are compared
// exactly, as the platform does. An object lives while some handle holds it; its name goes
// with it.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "sim/kernel/kernel_object.h"

namespace sim::kernel {

class ObjectNamespace {
public:
    // The living event of that name, or null.
    std::shared_ptr<Event> findEvent(std::u16string_view name);
    void addEvent(std::u16string_view name, const std::shared_ptr<Event>& event);

private:
    std::map<std::u16string, std::weak_ptr<Event>, std::less<>> events_;
};

}  // namespace sim::kernel
