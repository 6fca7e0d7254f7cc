// The kernel's own costs: how fast the baton passes between simulated threads, and how much
// virtual time a timer-heavy load simulates per real second.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/context_procedure.h"
#include "sim/kernel/kernel_process.h"
#include "sim/kernel/kernel_service.h"
#include "sim/kernel/object_namespace.h"
#include "sim/kernel/scheduler.h"

namespace sim::kernel {
namespace {

struct World {
    Scheduler scheduler;
    ObjectNamespace names;
    std::shared_ptr<KernelProcess> process = std::make_shared<KernelProcess>(1, "bench", names, 0);
    KernelService kernel{scheduler, *process};
};

struct PingPong {
    World* world;
    platform::Handle mine;
    platform::Handle theirs;
    std::int64_t rounds;
};

std::uint32_t pingPong(PingPong& p) {
    for (std::int64_t i = 0; i < p.rounds; ++i) {
        p.world->kernel.setEvent(p.theirs);
        p.world->kernel.waitForSingleObject(p.mine, platform::kInfinite);
    }
    p.world->kernel.setEvent(p.theirs);
    return 0;
}

// Two threads signalling each other through auto-reset events: every round is two hand-overs.
void BM_HandOvers(benchmark::State& state) {
    const std::int64_t rounds = state.range(0);
    std::uint64_t handOvers = 0;
    for (auto _ : state) {
        World world;
        platform::Handle a = world.kernel.createEvent(false, false, nullptr);
        platform::Handle b = world.kernel.createEvent(false, false, nullptr);
        PingPong first{&world, a, b, rounds};
        PingPong second{&world, b, a, rounds};
        world.scheduler.createThread(nullptr, "ping", platform::onContext<&pingPong>, &first);
        world.scheduler.createThread(nullptr, "pong", platform::onContext<&pingPong>, &second);
        world.scheduler.runUntilIdle(seconds(1));
        handOvers += world.scheduler.handOvers();
    }
    state.counters["hand-overs/s"] =
        benchmark::Counter(static_cast<double>(handOvers), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HandOvers)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Sleeper {
    World* world;
    bool* stop;
};

std::uint32_t sleepLoop(Sleeper& s) {
    while (!*s.stop) {
        s.world->kernel.sleep(1);
    }
    return 0;
}

// Four threads sleeping 1 ms in a loop: virtual seconds simulated per real second.
void BM_TimerHeavyLoad(benchmark::State& state) {
    double simulated = 0;
    for (auto _ : state) {
        World world;
        bool stop = false;
        Sleeper sleeper{&world, &stop};
        for (int i = 0; i < 4; ++i) {
            world.scheduler.createThread(nullptr, "sleeper", platform::onContext<&sleepLoop>,
                                         &sleeper);
        }
        world.scheduler.runFor(seconds(2));
        simulated += 2.0;
        stop = true;
        world.scheduler.runFor(millis(2));
    }
    state.counters["virtual s/s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TimerHeavyLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sim::kernel
