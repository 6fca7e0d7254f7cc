#pragma once
// A program outside the simulation that uses the cradle link as a PC program does (the
// simulator's cradle bridge speaks for one): a process of its own on the PC with one simulated
// thread and a remote API session of its own, so the remote handles and keys it is given are
// its own and go with it.
//
// The driver hands it calls; its thread makes them one after another, each taking the virtual
// time a PC program's call takes (the connection's wait, the link's speed, an unplug on the
// way), and waits without a time-out while it has none. Between calls it holds nothing of the
// simulation's.
//
// Everything is touched on the simulation's host thread: `submit` and `stop` by the driver, the
// calls by the caller's simulated thread. The caller must outlive its thread: destroying one whose thread still
// runs stops it and runs the simulation until it has ended, so do that from the driver.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "sim/kernel/kernel_object.h"
#include "sim/kernel/kernel_process.h"
#include "sim/kernel/object_namespace.h"
#include "sim/kernel/scheduler.h"
#include "sim/link/cradle_link.h"
#include "sim/link/rapi_service.h"

namespace sim::link {

class OutsideCaller {
public:
    // Runs on the caller's thread, with that thread as `self`.
    using Call = std::function<void(OutsideCaller& caller, kernel::SimThread& self)>;

    // `names` and `bootTime` are the PC's; `processId` names the process in reports.
    OutsideCaller(kernel::Scheduler& scheduler, CradleLink& link, kernel::ObjectNamespace& names,
                  kernel::Micros bootTime, std::uint32_t processId, std::string name);
    ~OutsideCaller();
    OutsideCaller(const OutsideCaller&) = delete;
    OutsideCaller& operator=(const OutsideCaller&) = delete;

    // Driver side. Calls submitted after `stop` are dropped.
    void submit(Call call);
    // The thread ends after the call it is making; the calls still waiting are dropped.
    void stop();
    bool ended() const { return process_->ended(); }
    std::size_t waitingCalls() const { return calls_.size(); }

    // Caller's thread side.
    RapiService& rapi() { return rapi_; }
    // Waits until the event of the last CeRapiInitEx is set or `deadline` passes; true when it
    // was set. False at once when no initialisation is under way.
    bool waitForConnection(kernel::SimThread& self, kernel::Micros deadline);

private:
    static std::uint32_t threadMain(void* self);
    std::uint32_t serve(kernel::SimThread& self);

    kernel::Scheduler& scheduler_;
    std::shared_ptr<kernel::KernelProcess> process_;
    RapiService rapi_;
    kernel::Event work_{false, false};
    std::deque<Call> calls_;
    bool stopping_ = false;
};

}  // namespace sim::link
