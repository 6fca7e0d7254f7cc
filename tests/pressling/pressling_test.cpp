// Pressling: started by the scan button, it signals "PresslingEvent" once and ends with 0, with
// Codewick's scan thread waiting on the event or without anyone there.
#include <gtest/gtest.h>

#include <string>

#include "kit/kit_simulation.h"
#include "pressling/pressling_program.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "tests/codewick/codewick_rig.h"
#include "tests/support/started_process.h"

namespace pressling {
namespace {

using sim::kernel::seconds;

// Another program holding "PresslingEvent", created with the reset mode the test chooses, that
// counts the times its wait is satisfied.
class EventHolder {
public:
    EventHolder(sim::machines::Simulation& sim, bool manualReset) {
        current() = this;
        manualReset_ = manualReset;
        sim.programs().add({"event-holder", &hold, false});
        static_cast<sim::fs::MemoryFileSystem&>(sim.handheld().files())
            .writeFile(u"\\Windows\\Holder.exe", sim::machines::makeProgramImage("event-holder"));
        talvik::testing::started(sim.handheld().startProcess(u"\\Windows\\Holder.exe", u""));
        sim.runUntilIdle(seconds(1));
    }
    ~EventHolder() { current() = nullptr; }

    int wakes = 0;
    bool stillSignalled = false;

private:
    static EventHolder*& current() {
        static EventHolder* holder = nullptr;
        return holder;
    }
    static std::uint32_t hold(platform::System& system) {
        platform::Kernel& kernel = system.kernel();
        const platform::Handle event =
            kernel.createEvent(current()->manualReset_, false, u"PresslingEvent");
        kernel.waitForSingleObject(event, platform::kInfinite);
        ++current()->wakes;
        // A manual-reset event stays set; an automatic one was taken by the wait.
        current()->stillSignalled = kernel.waitForSingleObject(event, 0) == platform::kWaitObject0;
        kernel.resetEvent(event);
        for (;;) {
            kernel.waitForSingleObject(event, platform::kInfinite);
            ++current()->wakes;
            kernel.resetEvent(event);
        }
    }
    bool manualReset_ = false;
};

std::shared_ptr<sim::machines::Process> startPressling(sim::machines::Simulation& sim) {
    return talvik::testing::started(sim.handheld().startProcess(kPresslingImagePath, u""));
}

TEST(PresslingTest, WithoutCodewickThePressLeavesNothingBehind) {
    kit::KitSimulation sim;
    const auto pressling = startPressling(sim);
    ASSERT_NE(pressling, nullptr);
    sim.runUntilIdle(seconds(1));
    EXPECT_TRUE(pressling->ended());
    EXPECT_EQ(pressling->exitCode(), 0u);
    EXPECT_EQ(sim.handheld().names().findEvent(u"PresslingEvent"), nullptr);
}

TEST(PresslingTest, TheWaiterIsWokenOnceAndItsOwnResetModeIsKept) {
    for (const bool manualReset : {false, true}) {
        SCOPED_TRACE(manualReset ? "manual reset" : "automatic reset");
        kit::KitSimulation sim;
        EventHolder holder(sim, manualReset);
        const auto pressling = startPressling(sim);
        sim.runUntilIdle(seconds(1));
        EXPECT_EQ(pressling->exitCode(), 0u);
        EXPECT_EQ(holder.wakes, 1);
        EXPECT_EQ(holder.stillSignalled, manualReset);
    }
}

TEST(PresslingTest, TwoQuickPressesSetTheEventTwiceAndWakeOnce) {
    kit::KitSimulation sim;
    EventHolder holder(sim, false);
    // Both start before either runs: the second finds the event already set.
    const auto first = startPressling(sim);
    const auto second = startPressling(sim);
    sim.runUntilIdle(seconds(1));
    EXPECT_EQ(first->exitCode(), 0u);
    EXPECT_EQ(second->exitCode(), 0u);
    EXPECT_EQ(holder.wakes, 1);
}

TEST(PresslingTest, WithCodewickAPressWakesTheScanThreadExactlyOnce) {
    codewick::testing::CodewickRig rig;
    rig.startAndSettle();
    const std::uint32_t before = rig.app->scanThread().wakeUps();
    // Started as the keyboard driver would, but with no key held: one wake, no scan, no poll.
    const auto pressling =
        talvik::testing::started(rig.handheld().startProcess(kPresslingImagePath, u""));
    rig.sim.runFor(seconds(10));
    EXPECT_EQ(pressling->exitCode(), 0u);
    EXPECT_EQ(rig.app->scanThread().wakeUps() - before, 1u);
    EXPECT_EQ(rig.engine().decodeRequests(), 0u);

    // A real press: the keyboard driver starts Pressling from the binding Codewick wrote.
    rig.keys().hold(0, sim::kernel::millis(100));
    rig.sim.runUntilIdle(seconds(30));
    ASSERT_EQ(rig.keys().presses().size(), 1u);
    EXPECT_EQ(rig.keys().presses()[0].outcome, sim::hw::KeyPressOutcome::Started);
    EXPECT_EQ(rig.keys().presses()[0].program, kPresslingImagePath);
    EXPECT_EQ(rig.engine().decodeRequests(), 1u);
}

}  // namespace
}  // namespace pressling
