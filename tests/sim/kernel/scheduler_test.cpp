// The scheduler's promises: one thread at a time, time that moves only when nothing can run and
// then straight to the next deadline, the same run for the same seed, and a report instead of a
// hang when nothing can ever wake.
#include <gtest/gtest.h>

#include <vector>

#include "tests/sim/kernel/kernel_fixture.h"

namespace sim::kernel {
namespace {

using testing::KernelFixture;

// Sleeps cost no real waiting: with no thread ready, the clock goes straight to the next deadline.
// From 0 it moves to 5000 and then, 25 ms after that, to 5025, where the run ends far short of its
// 60 second limit.
TEST(Scheduler, TimeJumpsStraightToTheNextDeadline) {
    KernelFixture f;
    std::vector<std::uint32_t> ticks;
    f.spawn([&] {
        ticks.push_back(f.kernel.tickCount());
        f.kernel.sleep(5000);
        ticks.push_back(f.kernel.tickCount());
        f.kernel.sleep(25);
        ticks.push_back(f.kernel.tickCount());
        return 0u;
    });
    auto result = f.scheduler.runUntilIdle(seconds(60));
    EXPECT_EQ(result.status, RunStatus::Satisfied);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{0, 5000, 5025}));
    EXPECT_EQ(f.scheduler.now(), millis(5025));
    // Two sleeps and the end: a handful of hand-overs, not one per millisecond.
    EXPECT_LT(f.scheduler.handOvers(), 10u);
}

// A run limit is a length of virtual time from where the clock stands, and the clock ends exactly
// on it even when no deadline falls there. After 999 ms the sleeper is still blocked; one more
// millisecond reaches its deadline at 1000.
TEST(Scheduler, RunForStopsAtItsLimitAndResumesLater) {
    KernelFixture f;
    std::uint32_t woke = 0;
    f.spawn([&] {
        f.kernel.sleep(1000);
        woke = f.kernel.tickCount();
        return 0u;
    });
    EXPECT_EQ(f.scheduler.runFor(millis(999)).status, RunStatus::LimitReached);
    EXPECT_EQ(woke, 0u);
    EXPECT_EQ(f.scheduler.now(), millis(999));
    f.scheduler.runFor(millis(1));
    EXPECT_EQ(woke, 1000u);
}

// A thread keeps the processor until it makes a blocking call. Each sleep(0) sends it behind the
// other ready threads, so the order is 0, 0, 10, 10, 20, 20, then 1, 1, 11, 11, 21, 21 and so on.
TEST(Scheduler, OnlyOneThreadRunsAtATimeAndYieldsOnlyInBlockingCalls) {
    KernelFixture f;
    std::vector<int> order;
    for (int id = 0; id < 3; ++id) {
        f.spawn([&, id] {
            for (int step = 0; step < 3; ++step) {
                order.push_back(id * 10 + step);  // no platform call: nobody can interleave
                // The number is pushed twice so that another thread cutting in would separate the
                // pair.
                order.push_back(id * 10 + step);
                f.kernel.sleep(0);
            }
            return 0u;
        });
    }
    f.scheduler.runUntilIdle(seconds(1));
    std::vector<int> expected;
    for (int step = 0; step < 3; ++step) {
        for (int id = 0; id < 3; ++id) {
            expected.push_back(id * 10 + step);
            expected.push_back(id * 10 + step);
        }
    }
    EXPECT_EQ(order, expected);
    EXPECT_EQ(f.scheduler.now(), 0u);  // yielding never moves time
}

// A small workload with events, sleeps, a critical section and several threads.
std::vector<TraceRecord> runWorkload(std::uint64_t seed) {
    KernelFixture f(SchedulerOptions{.chaos = true, .seed = seed, .preemptPerMille = 300,
                                     .trace = true});
    platform::CriticalSection section;
    platform::Handle ping = f.kernel.createEvent(false, false, nullptr);
    int shared = 0;
    f.spawn([&] {
        f.kernel.initializeCriticalSection(section);
        for (int i = 0; i < 20; ++i) {
            // The result is ignored on purpose: whether a ping comes or 7 ms pass, the loop goes
            // on, so it always finishes its 20 turns.
            f.kernel.waitForSingleObject(ping, 7);
            f.kernel.enterCriticalSection(section);
            ++shared;
            // Sleeping inside the section lets workers run while it is held, so their tries can
            // fail as well as succeed.
            f.kernel.sleep(1);
            f.kernel.leaveCriticalSection(section);
        }
        return 0u;
    });
    for (int worker = 0; worker < 3; ++worker) {
        f.spawn([&, worker] {
            for (int i = 0; i < 10; ++i) {
                // The three workers sleep 2, 3 and 4 ms per turn, which makes their steps overlap
                // in changing ways. The first sleep also lets the section be initialised, as time
                // does not move while the initialising thread can still run.
                f.kernel.sleep(static_cast<std::uint32_t>(worker + 2));
                f.kernel.setEvent(ping);
                if (f.kernel.tryEnterCriticalSection(section)) {
                    ++shared;
                    f.kernel.leaveCriticalSection(section);
                }
            }
            return 0u;
        });
    }
    f.scheduler.runUntilIdle(seconds(10));
    // Ends the threads still blocked, among them the fixture's main thread, before the trace is
    // read. The trace is returned by value because the scheduler goes away with the fixture.
    f.scheduler.killAll();
    return f.scheduler.trace();
}

TEST(Scheduler, SameSeedGivesTheSameTraceToTheMicrosecond) {
    auto first = runWorkload(42);
    auto second = runWorkload(42);
    // Guards the comparison below, which two empty or trivial traces would also pass.
    ASSERT_GT(first.size(), 100u);
    EXPECT_EQ(first, second);
    // Another seed changes the interleaving somewhere.
    bool anyDiffers = false;
    // One differing seed is enough, and the loop stops at the first; a single other seed might by
    // chance give the same trace.
    for (std::uint64_t seed = 1; seed <= 5 && !anyDiffers; ++seed) {
        anyDiffers = runWorkload(seed) != first;
    }
    EXPECT_TRUE(anyDiffers);
}

TEST(Scheduler, ThreadBlockedForeverIsReportedAsDeadlock) {
    KernelFixture f;
    platform::Handle nobody = f.kernel.createEvent(false, false, u"Nobody");
    bool done = false;
    f.spawn(
        [&] {
            f.kernel.waitForSingleObject(nobody, platform::kInfinite);
            done = true;
            return 0u;
        },
        "stuck");
    // The predicate is what makes this a deadlock: it is still false when no thread can run and no
    // deadline is armed. A runUntilIdle in the same state would simply be done.
    auto result = f.scheduler.runUntil([&] { return done; }, seconds(3600));
    EXPECT_EQ(result.status, RunStatus::Deadlock);
    EXPECT_NE(result.report.find("stuck"), std::string::npos) << result.report;
    EXPECT_NE(result.report.find("waitForSingleObject(event \"Nobody\", INFINITE)"),
              std::string::npos)
        << result.report;
    EXPECT_EQ(f.scheduler.now(), 0u);  // it did not sit out the hour
}

// Every blocked thread is named with its call, written out from what the call noted when it
// blocked: a critical section and its owner, a sleep, a wait on several objects.
TEST(Scheduler, DeadlockReportNamesEveryBlockedThreadAndItsCall) {
    // The owner is spawned first and takes the section before the contender tries, then sleeps for
    // ever while holding it. All three threads and the fixture's main thread end up blocked, and
    // the report must show a line for each.
    KernelFixture f;
    platform::CriticalSection section;
    f.kernel.initializeCriticalSection(section);
    platform::Handle alpha = f.kernel.createEvent(true, false, u"Alpha");
    platform::Handle plain = f.kernel.createEvent(false, false, nullptr);
    std::uint32_t ownerId = 0;
    f.spawn(
        [&] {
            ownerId = f.kernel.currentThreadId();
            f.kernel.enterCriticalSection(section);
            f.kernel.sleep(platform::kInfinite);
            return 0u;
        },
        "owner");
    f.spawn(
        [&] {
            f.kernel.enterCriticalSection(section);
            return 0u;
        },
        "contender");
    f.spawn(
        [&] {
            const platform::Handle both[] = {alpha, plain};
            f.kernel.waitForMultipleObjects(2, both, false, platform::kInfinite);
            return 0u;
        },
        "waiter");
    const auto result = f.scheduler.runUntil([] { return false; }, seconds(10));
    ASSERT_EQ(result.status, RunStatus::Deadlock);
    // The expected texts are built after the run because the owner's id is known only once that
    // thread has run. An event with a name is written with it in quotes, one without as the bare
    // word.
    const std::string owner = "(owner): blocked in sleep(INFINITE)";
    const std::string contender = "(contender): blocked in enterCriticalSection(" +
                                  std::to_string(section.id) + ") owned by thread " +
                                  std::to_string(ownerId);
    const std::string waiter =
        "(waiter): blocked in waitForMultipleObjects(event \"Alpha\", event, INFINITE)";
    EXPECT_NE(result.report.find(owner), std::string::npos) << result.report;
    EXPECT_NE(result.report.find(contender), std::string::npos) << result.report;
    EXPECT_NE(result.report.find(waiter), std::string::npos) << result.report;
    EXPECT_NE(result.report.find("(main): blocked in sleep(INFINITE)"), std::string::npos)
        << result.report;
}

// The thread adds one every 10 ms, so the count reaches 3 at 30 ms and the run stops there. The
// second run starts from that point, and its 100 ms end at 130 ms with the count far below 1000.
TEST(Scheduler, RunUntilStopsAtTheFirstIdlePointWherePredicateHolds) {
    KernelFixture f;
    int count = 0;
    f.spawn([&] {
        for (;;) {
            f.kernel.sleep(10);
            ++count;
        }
        return 0u;
    });
    auto result = f.scheduler.runUntil([&] { return count == 3; }, seconds(1));
    EXPECT_EQ(result.status, RunStatus::Satisfied);
    EXPECT_EQ(f.scheduler.now(), millis(30));
    result = f.scheduler.runUntil([&] { return count == 1000; }, millis(100));
    EXPECT_EQ(result.status, RunStatus::LimitReached);
    EXPECT_EQ(f.scheduler.now(), millis(130));
}

// A smaller number means a higher priority. The threads are spawned in the order 5, 1, 3, so the
// expected 1, 3, 5 cannot come from spawn order.
TEST(Scheduler, HigherPriorityRunsFirstAmongReadyThreads) {
    KernelFixture f;
    std::vector<int> order;
    platform::Handle go = f.kernel.createEvent(true, false, nullptr);
    for (int priority : {5, 1, 3}) {
        auto t = f.spawn([&, priority] {
            f.kernel.waitForSingleObject(go, platform::kInfinite);
            order.push_back(priority);
            return 0u;
        });
        // Set before the run starts, so the priority already holds when the threads are first
        // picked.
        t->setPriority(priority);
    }
    f.spawn([&] {
        // The event is manual-reset, so this one call makes all three waiters ready together and
        // leaves the choice between them to priority.
        f.kernel.setEvent(go);
        return 0u;
    });
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(order, (std::vector<int>{1, 3, 5}));
}

// An exception leaving a thread's body ends that thread alone: the run returns normally, the crash
// is noted as the thread's name and the exception's message, and the thread gets a fixed exit
// code. The returned pointer keeps the thread readable after its end.
TEST(Scheduler, EscapingExceptionIsRecordedAsCrash) {
    KernelFixture f;
    auto thread = f.spawn(
        []() -> std::uint32_t { throw std::runtime_error("bad state"); }, "crasher");
    f.scheduler.runUntilIdle(seconds(1));
    ASSERT_EQ(f.scheduler.crashes().size(), 1u);
    EXPECT_EQ(f.scheduler.crashes()[0], "crasher: bad state");
    EXPECT_EQ(thread->exitCode(), 0xC0000409u);
}

// Destroying the fixture kills the threads still blocked, and a killed wait unwinds the stack
// instead of returning. The guard's destructor proves the unwinding; the failure after the wait
// catches a return.
TEST(Scheduler, TeardownEndsThreadsStillBlocked) {
    // Held by pointer so that the fixture can be destroyed in mid-test, while the flag its thread
    // writes to is still alive to be checked.
    auto f = std::make_unique<KernelFixture>();
    platform::Handle never = f->kernel.createEvent(true, false, nullptr);
    bool unwound = false;
    f->spawn([&] {
        struct Guard {
            bool& flag;
            ~Guard() { flag = true; }
        } guard{unwound};
        f->kernel.waitForSingleObject(never, platform::kInfinite);
        ADD_FAILURE() << "a killed wait must not return to the program";
        return 0u;
    });
    f->scheduler.runUntilIdle(seconds(1));
    f.reset();
    EXPECT_TRUE(unwound);
}

// Posting only queues the work; it runs when the driver calls takePosted, before that call
// returns, so the count is 0 and then 1.
TEST(Scheduler, PostedWorkRunsOnTheDriver) {
    KernelFixture f;
    int ran = 0;
    f.scheduler.post([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    f.scheduler.takePosted();
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace sim::kernel
