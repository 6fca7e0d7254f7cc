// Simulated threads as fibers: they run on the simulation's own host thread, each on a stack of
// its own taken from a pool, with its own exception state; a stack overflow stops at a guard
// page; a simulation is run only from the host thread that made it; teardown ends or discards
// every thread without hanging.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <thread>
#include <vector>

#include "sim/kernel/fiber_context.h"
#include "sim/kernel/fiber_execution.h"
#include "sim/kernel/sanitizer.h"
#include "tests/sim/kernel/kernel_fixture.h"

namespace sim::kernel {
namespace {

using testing::KernelFixture;

FiberExecution& fibers(KernelFixture& f) {
    return dynamic_cast<FiberExecution&>(f.scheduler.execution());
}

TEST(Fibers, EveryThreadRunsOnTheDriversHostThread) {
    KernelFixture f;
    std::vector<std::thread::id> seen;
    for (int i = 0; i < 3; ++i) {
        f.spawn([&] {
            seen.push_back(std::this_thread::get_id());
            f.kernel.sleep(10);
            seen.push_back(std::this_thread::get_id());
            return 0u;
        });
    }
    f.scheduler.runUntilIdle(seconds(1));
    ASSERT_EQ(seen.size(), 6u);
    for (const std::thread::id id : seen) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
}

// Two threads switching back and forth through events: every hand-over is one switch, and each
// thread finds its locals as it left them.
TEST(Fibers, ASwitchKeepsEachThreadsStackAndRegisters) {
    KernelFixture f;
    platform::Handle toA = f.kernel.createEvent(false, false, nullptr);
    platform::Handle toB = f.kernel.createEvent(false, false, nullptr);
    std::vector<int> order;
    std::uintptr_t stackA = 0, stackB = 0;
    f.spawn([&] {
        int local = 1000;
        double scaled = 0.5;
        stackA = reinterpret_cast<std::uintptr_t>(&local);
        for (int i = 0; i < 100; ++i) {
            order.push_back(local + i);
            f.kernel.setEvent(toB);
            f.kernel.waitForSingleObject(toA, platform::kInfinite);
            scaled *= 2;
        }
        EXPECT_EQ(local, 1000);
        EXPECT_DOUBLE_EQ(scaled, 0.5 * static_cast<double>(std::uint64_t{1} << 50) *
                                     static_cast<double>(std::uint64_t{1} << 50));
        f.kernel.setEvent(toB);
        return 0u;
    });
    f.spawn([&] {
        int local = 2000;
        stackB = reinterpret_cast<std::uintptr_t>(&local);
        for (int i = 0; i < 100; ++i) {
            f.kernel.waitForSingleObject(toB, platform::kInfinite);
            order.push_back(local + i);
            f.kernel.setEvent(toA);
        }
        f.kernel.waitForSingleObject(toB, platform::kInfinite);
        EXPECT_EQ(local, 2000);
        return 0u;
    });
    const std::uint64_t before = f.scheduler.handOvers();
    EXPECT_EQ(f.scheduler.runUntilIdle(seconds(1)).status, RunStatus::Satisfied);
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(order[2 * i], 1000 + i);
        EXPECT_EQ(order[2 * i + 1], 2000 + i);
    }
    EXPECT_GE(f.scheduler.handOvers() - before, 200u);
    // Stacks of their own, at least a stack apart.
    const std::uintptr_t apart = stackA > stackB ? stackA - stackB : stackB - stackA;
    EXPECT_GE(apart, FiberExecution::kStackBytes / 2);
}

// The bare switch alone: each side keeps its floating-point mode (the control words are part of
// what a switch saves) and finds its locals as it left them.
FiberContext gTestMain;
FiberContext gTestFiber;
int gFiberRounding = 0;

void roundUpAndSwapBack(void*) {
    std::fesetround(FE_UPWARD);
    for (;;) {
        gFiberRounding = std::fegetround();
        FiberContext::swap(gTestFiber, gTestMain);
    }
}

TEST(FiberContextTest, EachSideKeepsItsFloatingPointModeAndLocals) {
    std::vector<unsigned char> stack(64 * 1024);
    gTestFiber.prepare(stack.data(), stack.size(), &roundUpAndSwapBack, nullptr);
    const int before = std::fegetround();
    volatile int local = 7;
    for (int i = 0; i < 1000; ++i) {
        FiberContext::swap(gTestMain, gTestFiber);
        ASSERT_EQ(gFiberRounding, FE_UPWARD);
        ASSERT_EQ(std::fegetround(), before);
        ASSERT_EQ(local, 7);
    }
}

TEST(Fibers, StacksArePooledAndTakenAgain) {
    KernelFixture f;
    f.scheduler.runUntilIdle(seconds(1));
    const std::size_t mapped = fibers(f).stacksMapped();  // the fixture's main thread
    for (int round = 0; round < 50; ++round) {
        f.spawn([&] {
            f.kernel.sleep(1);
            return 0u;
        });
        f.scheduler.runUntilIdle(seconds(1));
    }
    // One at a time: one more stack, taken again by every thread after the first.
    EXPECT_EQ(fibers(f).stacksMapped(), mapped + 1);
    EXPECT_EQ(fibers(f).stacksFree(), 1u);
    for (int i = 0; i < 4; ++i) {
        f.spawn([&] {
            f.kernel.sleep(1);
            return 0u;
        });
    }
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(fibers(f).stacksMapped(), mapped + 4);
    EXPECT_EQ(fibers(f).stacksFree(), 4u);
}

// A thread may use a good part of its stack; what it used shows in the deepest use.
std::uint32_t useStack(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    frame[sizeof frame - 1] = 1;
    return depth == 0 ? static_cast<std::uint32_t>(frame[0] + frame[sizeof frame - 1])
                      : useStack(depth - 1) + frame[0] - frame[0];
}

TEST(Fibers, AThreadMayUseMostOfItsStack) {
    KernelFixture f;
    std::uint32_t result = 0;
    const int depth = static_cast<int>(FiberExecution::kStackBytes / 2 / 1024 / 2);
    f.spawn([&] {
        result = useStack(depth);
        return 0u;
    });
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(result, 1u);
    EXPECT_GE(fibers(f).deepestStackUse(), static_cast<std::size_t>(depth) * 1024);
    EXPECT_LT(fibers(f).deepestStackUse(), FiberExecution::kStackBytes);
}

std::uint32_t overflow(int depth) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth > 10'000'000) {
        return 0;  // far beyond any stack
    }
    return overflow(depth + 1) + static_cast<std::uint32_t>(frame[0]);
}

TEST(FibersDeathTest, AStackOverflowStopsAtTheGuardPage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            KernelFixture f;
            f.spawn([] { return overflow(0); });
            f.scheduler.runUntilIdle(seconds(1));
        },
        "");
}

TEST(FibersDeathTest, ASimulationRunsOnlyOnTheHostThreadThatMadeIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            KernelFixture f;
            std::thread other([&] { f.scheduler.runFor(millis(1)); });
            other.join();
        },
        "a host thread other than the one that made it");
}

#if defined(TALVIK_ASAN)
// The address sanitizer knows each fiber's stack for what it is, after switches too: an overrun
// of a local is found there as on any thread's stack.
TEST(FibersDeathTest, TheAddressSanitizerSeesEachFibersStack) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            KernelFixture f;
            f.spawn([&] {
                f.kernel.sleep(1);  // away and back
                volatile char buffer[16] = {};
                volatile char* past = buffer;  // through a pointer: the array's bounds unknown
                volatile int index = 16;
                past[index] = 1;
                return static_cast<std::uint32_t>(buffer[0]);
            });
            f.scheduler.runUntilIdle(seconds(1));
        },
        "stack-buffer-overflow");
}
#endif

// A thread blocking inside a catch block does not lend its exception to the next thread: each
// rethrows its own, in an order no single host thread's exception stack could keep.
TEST(Fibers, EachThreadKeepsTheExceptionsItHandles) {
    KernelFixture f;
    std::vector<std::string> rethrown;
    const auto handler = [&](const char* what, std::uint32_t nap) {
        return [&, what, nap] {
            try {
                throw std::runtime_error(what);
            } catch (const std::exception&) {
                f.kernel.sleep(nap);  // the other thread catches its own meanwhile
                try {
                    throw;
                } catch (const std::exception& again) {
                    rethrown.emplace_back(again.what());
                }
            }
            return 0u;
        };
    };
    f.spawn(handler("first", 10));
    f.spawn(handler("second", 20));
    f.spawn(handler("third", 5));
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(rethrown, (std::vector<std::string>{"third", "first", "second"}));
    EXPECT_EQ(std::current_exception(), nullptr);
    EXPECT_EQ(std::uncaught_exceptions(), 0);
}

// A thread that blocks while unwinding (a destructor that waits) does not make the next thread
// believe it is unwinding too: that one, killed, must still be unwound and not come back.
TEST(Fibers, UnwindingStaysWithItsThread) {
    KernelFixture f;
    int seenByOther = -1, seenInDestructor = -1;
    bool otherReturned = false;
    platform::Handle never = f.kernel.createEvent(true, false, nullptr);
    auto other = f.spawn([&] {
        f.kernel.sleep(5);
        seenByOther = std::uncaught_exceptions();
        f.kernel.waitForSingleObject(never, platform::kInfinite);
        otherReturned = true;
        return 0u;
    });
    f.spawn([&] {
        struct Slow {
            KernelFixture& f;
            int& seen;
            ~Slow() {
                f.kernel.sleep(10);  // while an exception is on its way
                seen = std::uncaught_exceptions();
            }
        };
        try {
            Slow slow{f, seenInDestructor};
            throw std::runtime_error("out");
        } catch (const std::exception&) {
        }
        return 0u;
    });
    f.scheduler.runFor(millis(7));
    f.scheduler.kill(*other);
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(seenByOther, 0);
    EXPECT_EQ(seenInDestructor, 1);
    EXPECT_FALSE(otherReturned);
    EXPECT_EQ(other->state(), ThreadState::Exited);
}

// A killed thread unwinds on its own stack: its destructors run there, in order, and may still
// make platform calls (which return at once).
TEST(Fibers, AKilledThreadUnwindsOnItsOwnStack) {
    KernelFixture f;
    platform::Handle never = f.kernel.createEvent(true, false, nullptr);
    std::vector<std::string> destroyed;
    std::uintptr_t low = 0, high = 0, destructorFrame = 0;
    auto victim = f.spawn([&] {
        struct Named {
            KernelFixture& f;
            std::vector<std::string>& log;
            std::uintptr_t& frame;
            const char* name;
            ~Named() {
                int here = 0;
                frame = reinterpret_cast<std::uintptr_t>(&here);
                f.kernel.sleep(100);  // killed: returns at once
                log.emplace_back(name);
            }
        };
        int marker = 0;
        high = reinterpret_cast<std::uintptr_t>(&marker);
        low = high - FiberExecution::kStackBytes;
        Named outer{f, destroyed, destructorFrame, "outer"};
        Named inner{f, destroyed, destructorFrame, "inner"};
        f.kernel.waitForSingleObject(never, platform::kInfinite);
        return 0u;
    });
    f.scheduler.runUntilIdle(seconds(1));
    f.scheduler.kill(*victim);
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(destroyed, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_GT(destructorFrame, low);
    EXPECT_LT(destructorFrame, high);
    EXPECT_EQ(f.scheduler.now(), 0u);
}

// A thread that ends with nothing else to run lets time move on inside its last hand-over, on
// its own stack: a timer that fires there and makes a thread must not take the ending thread's
// object away from under it.
TEST(Fibers, AThreadMadeWhileAnotherEndsRuns) {
    KernelFixture f;
    bool ran = false;
    CallbackTimer maker([&] {
        f.spawn([&] {
            ran = true;
            return 0u;
        });
    });
    f.spawn([&] {
        f.scheduler.arm(maker, f.scheduler.now() + millis(10));
        return 0u;  // ends at once: the timer fires as it hands over for good
    });
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_TRUE(ran);
    EXPECT_EQ(f.scheduler.now(), millis(10));
}

// Each kill of this thread makes another that waits for ever, from a destructor run while it
// unwinds. Teardown ends round after round of them, then discards the last one unrun: no hang,
// and that one's destructor never runs.
struct Spawner {
    Scheduler* scheduler;
    KernelService* kernel;
    int made = 0;
    int destroyed = 0;
};

std::uint32_t spawnWhenKilled(void* argument) {
    auto& s = *static_cast<Spawner*>(argument);
    struct Respawn {
        Spawner& s;
        ~Respawn() {
            ++s.destroyed;
            ++s.made;
            s.scheduler->createThread(nullptr, "respawned", &spawnWhenKilled, &s);
        }
    } respawn{s};
    s.kernel->sleep(platform::kInfinite);
    return 0;
}

TEST(Fibers, TeardownEndsOrDiscardsEveryThread) {
    ObjectNamespace names;
    auto process = std::make_shared<KernelProcess>(1, "test", names, 0);
    auto scheduler = std::make_unique<Scheduler>();
    KernelService kernel(*scheduler, *process);
    Spawner spawner{scheduler.get(), &kernel};
    spawner.made = 1;
    scheduler->createThread(nullptr, "spawner", &spawnWhenKilled, &spawner);
    scheduler->runUntilIdle(seconds(1));
    scheduler.reset();
    // Every thread but the last was unwound; the last, discarded, never ran its destructor.
    EXPECT_GT(spawner.made, 2);
    EXPECT_EQ(spawner.destroyed, spawner.made - 1);
}

}  // namespace
}  // namespace sim::kernel
