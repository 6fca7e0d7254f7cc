#pragma once
// A scheduler timer that calls one member function of its owner, so a device can keep one named
// timer per deadline without a std::function per arm.
#include "sim/kernel/timer.h"

namespace sim::hw {

template <class Owner>
class EngineTimer final : public kernel::Timer {
public:
    using Handler = void (Owner::*)();
    EngineTimer(Owner& owner, Handler handler) : owner_(owner), handler_(handler) {}

protected:
    void fire() override { (owner_.*handler_)(); }

private:
    Owner& owner_;
    Handler handler_;
};

}  // namespace sim::hw
