// The benchmarks' claim that the programs allocate nothing rests on this count: a program's own
// allocation must show, and the platform's inside a call must not.
#include "bench/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/sim/kernel/kernel_fixture.h"

namespace talvik::bench {
namespace {

// Where the allocations go, so that the compiler keeps them.
int* volatile gSink = nullptr;

TEST(AllocationCounter, CountsProgramCodeApartFromThePlatformAndTheDriver) {
    sim::kernel::testing::KernelFixture f;
    std::uint64_t programOwn = 0, insideCalls = 0, all = 0;
    f.spawn([&] {
        std::uint64_t before = programAllocationCount();
        auto own = std::make_unique<int>(1);  // the program's own
        gSink = own.get();
        programOwn = programAllocationCount() - before;

        before = programAllocationCount();
        const std::uint64_t allBefore = allocationCount();
        // The kernel makes each named event anew, inside the call.
        const platform::Handle event = f.kernel.createEvent(false, false, u"Counted");
        f.kernel.closeHandle(event);
        insideCalls = programAllocationCount() - before;
        all = allocationCount() - allBefore;
        return 0u;
    });
    f.scheduler.runUntilIdle(sim::kernel::seconds(1));
    EXPECT_EQ(programOwn, 1u);
    EXPECT_EQ(insideCalls, 0u);
    EXPECT_GT(all, 0u);

    const std::uint64_t before = programAllocationCount();
    auto onDriver = std::make_unique<int>(2);
    gSink = onDriver.get();
    EXPECT_EQ(programAllocationCount(), before);
}

}  // namespace
}  // namespace talvik::bench
