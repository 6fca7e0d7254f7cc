#pragma once
// A scheduler with one process and its kernel service, and a way to start simulated threads
// that run test lambdas.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/context_procedure.h"
#include "sim/kernel/kernel_process.h"
#include "sim/kernel/kernel_service.h"
#include "sim/kernel/object_namespace.h"
#include "sim/kernel/scheduler.h"

namespace sim::kernel::testing {

class KernelFixture {
public:
    explicit KernelFixture(SchedulerOptions options = {})
        : scheduler(options),
          process(std::make_shared<KernelProcess>(1, "test", names, 0)),
          kernel(scheduler, *process) {
        // The process's main thread only keeps it alive: threads the tests create through the
        // kernel service belong to the process, which would end with its first thread.
        spawn(
            [this] {
                kernel.sleep(platform::kInfinite);
                return 0u;
            },
            "main", process.get());
    }

    ~KernelFixture() { scheduler.killAll(); }

    // Starts a simulated thread running `body`. Threads belong to no process unless one is
    // given, so that the first one's return does not end the others as a main thread's would.
    std::shared_ptr<SimThread> spawn(std::function<std::uint32_t()> body,
                                     std::string name = "worker", KernelProcess* owner = nullptr) {
        bodies_.push_back(std::move(body));
        return scheduler.createThread(owner, std::move(name), platform::onContext<&runBody>,
                                      &bodies_.back());
    }

    Scheduler scheduler;
    ObjectNamespace names;
    std::shared_ptr<KernelProcess> process;
    KernelService kernel;

private:
    static std::uint32_t runBody(std::function<std::uint32_t()>& body) { return body(); }
    std::deque<std::function<std::uint32_t()>> bodies_;
};

}  // namespace sim::kernel::testing
