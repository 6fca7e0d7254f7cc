// What counts as a program's own code: a simulated thread outside every platform call. The
// benchmarks charge heap allocations to the programs by this mark.
#include "sim/kernel/call_scope.h"

#include <gtest/gtest.h>

#include "sim/kernel/program_scope.h"
#include "tests/sim/kernel/kernel_fixture.h"

namespace sim::kernel {
namespace {

TEST(CallScope, MarksPlatformCallsAndCallbacksIntoTheProgram) {
    testing::KernelFixture f;
    bool atStart = false, afterCalls = false, inTimer = true, inCallback = false,
         afterCallback = true;
    CallbackTimer timer([&] { inTimer = CallScope::inProgramCode(); });
    f.spawn([&] {
        atStart = CallScope::inProgramCode();
        f.scheduler.arm(timer, f.scheduler.now() + millis(5));
        f.kernel.sleep(10);  // the timer fires inside this call
        f.kernel.tickCount();
        afterCalls = CallScope::inProgramCode();
        {
            const CallScope scope = f.scheduler.enterCall("callback", 0);
            const ProgramScope program;  // a window procedure called from inside the call
            inCallback = CallScope::inProgramCode();
        }
        afterCallback = CallScope::inProgramCode();
        return 0u;
    });
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_TRUE(atStart);
    EXPECT_FALSE(inTimer);
    EXPECT_TRUE(afterCalls);
    EXPECT_TRUE(inCallback);
    EXPECT_TRUE(afterCallback);
    // The driver is never a program, inside a call or not.
    EXPECT_FALSE(CallScope::inProgramCode());
    {
        const CallScope scope = f.scheduler.enterCall("fromDriver", 0);
        EXPECT_TRUE(CallScope::inside());
        EXPECT_FALSE(CallScope::inProgramCode());
    }
    EXPECT_FALSE(CallScope::inside());
}

}  // namespace
}  // namespace sim::kernel
