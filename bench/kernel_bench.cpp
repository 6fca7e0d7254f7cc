// The kernel's own costs: a bare switch between two stacks (ucontext's swapcontext, and the
// kernel's own switch), a hand-over between two simulated threads on fibers and, beside it, on
// host threads handing a baton (the kernel before the fibers); and how much virtual time a
// timer-heavy load simulates per real second.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <cstdint>
#include <memory>

#include "bench/support/host_thread_execution.h"
#include "platform/context_procedure.h"
#include "sim/kernel/fiber_context.h"
#include "sim/kernel/kernel_process.h"
#include "sim/kernel/kernel_service.h"
#include "sim/kernel/object_namespace.h"
#include "sim/kernel/scheduler.h"

namespace sim::kernel {
namespace {

constexpr std::size_t kBareStackBytes = 64 * 1024;

// A stack for the bare switches, mapped as the kernel maps its fibers' stacks.
class BareStack {
public:
    BareStack()
        : memory_(mmap(nullptr, kBareStackBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0)) {}
    ~BareStack() { munmap(memory_, kBareStackBytes); }
    BareStack(const BareStack&) = delete;
    BareStack& operator=(const BareStack&) = delete;
    void* low() const { return memory_; }

private:
    void* memory_;
};

// Seconds per switch: each iteration is a switch there and one back.
benchmark::Counter perSwitch(const benchmark::State& state) {
    return benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

ucontext_t gMainContext;
ucontext_t gOtherContext;

void swapBack() {
    for (;;) {
        swapcontext(&gOtherContext, &gMainContext);
    }
}

// ucontext's switch: besides the registers it saves and restores the signal mask, a system call
// each way. Excludes everything but the switch itself (no scheduling, no kernel object).
void BM_BareSwapcontext(benchmark::State& state) {
    BareStack stack;
    getcontext(&gOtherContext);
    gOtherContext.uc_stack.ss_sp = stack.low();
    gOtherContext.uc_stack.ss_size = kBareStackBytes;
    gOtherContext.uc_link = nullptr;
    makecontext(&gOtherContext, &swapBack, 0);
    for (auto _ : state) {
        swapcontext(&gMainContext, &gOtherContext);
    }
    state.counters["s/switch"] = perSwitch(state);
}
BENCHMARK(BM_BareSwapcontext)->UseRealTime();

FiberContext gMainFiber;
FiberContext gOtherFiber;

void fiberSwapBack(void*) {
    for (;;) {
        FiberContext::swap(gOtherFiber, gMainFiber);
    }
}

// The switch the kernel's fibers use (FiberContext): the same, without the signal mask.
void BM_BareFiberSwitch(benchmark::State& state) {
    BareStack stack;
    gOtherFiber.prepare(stack.low(), kBareStackBytes, &fiberSwapBack, nullptr);
    for (auto _ : state) {
        FiberContext::swap(gMainFiber, gOtherFiber);
    }
    state.counters["s/switch"] = perSwitch(state);
}
BENCHMARK(BM_BareFiberSwitch)->UseRealTime();

struct World {
    explicit World(SchedulerOptions options) : scheduler(options) {}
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

// Two threads signalling each other through auto-reset events: every round is two hand-overs,
// each one a setEvent, a waitForSingleObject that blocks, and the switch. Excludes making the
// world and its two threads (one run of 20,000 rounds each is timed whole, start-up included).
void handOvers(benchmark::State& state, SchedulerOptions options) {
    const std::int64_t rounds = state.range(0);
    std::uint64_t handOvers = 0;
    for (auto _ : state) {
        World world(options);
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
    state.counters["s/hand-over"] = benchmark::Counter(
        static_cast<double>(handOvers), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_HandOvers(benchmark::State& state) { handOvers(state, {}); }
BENCHMARK(BM_HandOvers)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HandOversHostThreads(benchmark::State& state) {
    handOvers(state, {.execution = &talvik::bench::HostThreadExecution::make});
}
BENCHMARK(BM_HandOversHostThreads)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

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
        World world({});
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
