// The kernel's tables over a long session: handles, critical sections and event names made and
// dropped over and over keep their tables' sizes, and what was dropped stays dropped.
#include <gtest/gtest.h>

#include <string>

#include "tests/sim/kernel/kernel_fixture.h"

namespace sim::kernel {
namespace {

using platform::Handle;
using testing::KernelFixture;

// A program that makes and drops its objects at every turn of a long session: an event under a
// new name, a critical section, entered and left.
TEST(KernelTables, ObjectsMadeAndDroppedOverAndOverKeepTheTablesFlat) {
    KernelFixture f;
    constexpr int kTurns = 100'000;
    int done = 0;
    f.spawn(
        [&] {
            std::u16string name = u"Turn";
            for (int turn = 0; turn < kTurns; ++turn) {
                name.resize(4);
                for (int n = turn; n > 0; n /= 10) {
                    name.push_back(static_cast<char16_t>(u'0' + n % 10));
                }
                const Handle event = f.kernel.createEvent(true, false, name.c_str());
                platform::CriticalSection section;
                f.kernel.initializeCriticalSection(section);
                f.kernel.enterCriticalSection(section);
                f.kernel.leaveCriticalSection(section);
                f.kernel.deleteCriticalSection(section);
                f.kernel.closeHandle(event);
                ++done;
            }
            return 0u;
        },
        "turns", f.process.get());
    f.scheduler.runUntilIdle(seconds(10));
    ASSERT_EQ(done, kTurns);
    EXPECT_TRUE(f.scheduler.misuse().empty());
    // The main thread's handle-less life and the one loop: a slot or two each.
    EXPECT_LE(f.process->handles().slotCount(), 2u);
    EXPECT_EQ(f.process->sections().liveCount(), 0u);
    EXPECT_LE(f.process->sections().slotCount(), 1u);
    EXPECT_LE(f.names.nameCount(), 64u);
}

// A deleted section's id names nothing, even once a new section has its slot: using it is
// reported, and the new section is not touched.
TEST(KernelTables, ADeletedSectionUsedAgainIsReportedAndTheNewOneIsUntouched) {
    KernelFixture f;
    bool newOneFree = false;
    f.spawn([&] {
        platform::CriticalSection old;
        f.kernel.initializeCriticalSection(old);
        const platform::CriticalSection stale = old;
        f.kernel.deleteCriticalSection(old);
        platform::CriticalSection fresh;
        f.kernel.initializeCriticalSection(fresh);
        platform::CriticalSection again = stale;
        f.kernel.enterCriticalSection(again);
        f.kernel.leaveCriticalSection(again);
        newOneFree = f.kernel.tryEnterCriticalSection(fresh);
        f.kernel.leaveCriticalSection(fresh);
        f.kernel.deleteCriticalSection(fresh);
        return 0u;
    });
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_TRUE(newOneFree);
    EXPECT_EQ(f.scheduler.misuse().size(), 2u);  // the stale enter and leave
    EXPECT_EQ(f.process->sections().slotCount(), 1u);
}

// A thread that ended holding a section still holds it: a thread made after it is not taken
// for its owner, wherever it is made, and waits like any other, its wait naming the owner.
TEST(KernelTables, ASectionHeldByAnEndedThreadIsNotOwnedByTheNextThread) {
    KernelFixture f;
    platform::CriticalSection section;
    std::uint32_t firstId = 0;
    f.spawn([&] {
        f.kernel.initializeCriticalSection(section);
        f.kernel.enterCriticalSection(section);
        firstId = f.kernel.currentThreadId();
        return 0u;  // ends holding it
    });
    f.scheduler.runUntilIdle(seconds(1));
    bool entered = false;
    f.spawn([&] {
        entered = f.kernel.tryEnterCriticalSection(section);
        f.kernel.leaveCriticalSection(section);  // not its own: reported
        f.kernel.enterCriticalSection(section);  // waits for ever
        return 0u;
    });
    const RunResult run = f.scheduler.runUntil([] { return false; }, seconds(1));
    EXPECT_FALSE(entered);
    EXPECT_EQ(f.scheduler.misuse().size(), 1u);
    EXPECT_EQ(run.status, RunStatus::Deadlock);
    EXPECT_NE(run.report.find("owned by thread " + std::to_string(firstId)), std::string::npos)
        << run.report;
}

// Deleting a section others wait for is reported and leaves it for them.
TEST(KernelTables, ASectionDeletedWhileWaitedForStaysForItsWaiters) {
    KernelFixture f;
    platform::CriticalSection section;
    std::vector<int> order;
    f.spawn([&] {
        f.kernel.initializeCriticalSection(section);
        f.kernel.enterCriticalSection(section);
        f.kernel.sleep(10);
        f.kernel.deleteCriticalSection(section);
        f.kernel.leaveCriticalSection(section);
        order.push_back(1);
        return 0u;
    });
    f.spawn([&] {
        f.kernel.sleep(5);
        f.kernel.enterCriticalSection(section);
        order.push_back(2);
        f.kernel.leaveCriticalSection(section);
        return 0u;
    });
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(f.scheduler.misuse().size(), 1u);
}

}  // namespace
}  // namespace sim::kernel
