#pragma once
// The named kernel objects of one machine, shared by all its processes. Names are compared
// exactly, as the platform does. An object lives while some handle holds it; its name goes
// with it.
#include <cstddef>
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
    // Names kept, living or not yet swept.
    std::size_t nameCount() const { return events_.size(); }

private:
    // A name whose event is gone is dropped when it is looked up, and all such names at once
    // when the table has doubled since the last sweep, so ever new names keep it bounded.
    std::map<std::u16string, std::weak_ptr<Event>, std::less<>> events_;
    std::size_t sweepAt_ = kFirstSweep;
    static constexpr std::size_t kFirstSweep = 16;
};

}  // namespace sim::kernel
