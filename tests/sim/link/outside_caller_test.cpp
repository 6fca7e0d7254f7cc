// A caller from outside the simulation: its own process and session on the PC, calls made one
// after another on its thread in virtual time, and everything it held let go when it stops.
#include "sim/link/outside_caller.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/sim/link/link_fixture.h"

namespace sim::link {
namespace {

namespace rapi = platform::rapi;
using kernel::millis;

// Exercises OutsideCaller, which queues submitted calls and makes them on a simulated thread, so
// they do not run until the test advances the clock. Results come back through pointers and
// references to the test's locals, which must outlive the calls. Handles opened by a caller belong
// to its own session and are released when it stops.
class OutsideCallerTest : public LinkFixture {
protected:
    std::unique_ptr<OutsideCaller> makeCaller(std::uint32_t id) {
        return std::make_unique<OutsideCaller>(sim.scheduler(), sim.cradleLink(), sim.pc().names(),
                                               sim.pc().bootTime(), id, "outside");
    }
    // Connects as a desktop program does, waiting at most two seconds.
    OutsideCaller::Call connectCall(bool* connected, kernel::Micros* at) {
        return [this, connected, at](OutsideCaller& caller, kernel::SimThread& self) {
            // The record lives on this call's stack until the wait is over, and initResult is read
            // only after waitForConnection has succeeded. The deadline passed to it is a point in
            // time, two seconds from now, not a length.
            rapi::RapiInit init{rapi::kRapiInitSize, {}, 0};
            *connected = caller.rapi().CeRapiInitEx(&init) == rapi::kSOk &&
                         caller.waitForConnection(self, now() + millis(2000)) &&
                         init.initResult == rapi::kSOk;
            *at = now();
        };
    }
    // The share mode is 0, so a second open of the same path fails while the first handle is held.
    static platform::Handle createExclusive(OutsideCaller& caller, const char16_t* path) {
        return caller.rapi().CeCreateFile(path, platform::kGenericWrite, 0, nullptr,
                                          platform::kCreateAlways, platform::kFileAttributeNormal,
                                          {});
    }
};

TEST_F(OutsideCallerTest, ConnectsAfterTheLinksDelayAndMakesItsCallsInOrder) {
    auto caller = makeCaller(900);
    bool connected = false;
    kernel::Micros at = 0;
    std::vector<int> order;
    caller->submit(connectCall(&connected, &at));
    caller->submit([&](OutsideCaller&, kernel::SimThread&) { order.push_back(1); });
    caller->submit([&](OutsideCaller&, kernel::SimThread&) { order.push_back(2); });
    // Submitting only queues: no simulated time has passed yet, so all three calls are still
    // waiting.
    EXPECT_EQ(caller->waitingCalls(), 3u);
    sim.runFor(kernel::seconds(5));
    EXPECT_TRUE(connected);
    EXPECT_EQ(at, CradleLink::kDefaultConnectDelay);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(caller->waitingCalls(), 0u);
    EXPECT_FALSE(caller->ended());
    // Waiting for calls is no deadlock and costs no wake-ups.
    EXPECT_EQ(sim.runUntilIdle(kernel::seconds(10)).status, kernel::RunStatus::Satisfied);
}

TEST_F(OutsideCallerTest, EachCallerHasItsOwnHandlesAndStoppingLetsThemGo) {
    auto first = makeCaller(900);
    auto second = makeCaller(901);
    bool connected[2] = {};
    kernel::Micros at = 0;
    first->submit(connectCall(&connected[0], &at));
    second->submit(connectCall(&connected[1], &at));
    platform::Handle held{};
    bool secondWrote = true;
    std::uint32_t secondError = 0;
    bool secondOpened = true;
    first->submit([&](OutsideCaller& caller, kernel::SimThread&) {
        // Both callers have the same connect delay; the second one's open is refused only because
        // this create comes first.
        held = createExclusive(caller, u"\\held.bin");
    });
    second->submit([&](OutsideCaller& caller, kernel::SimThread&) {
        std::uint32_t written = 0;
        const std::uint8_t byte = 1;
        // The handle was given to the first caller, so in the second caller's session it names
        // nothing.
        secondWrote = caller.rapi().CeWriteFile(held, &byte, 1, &written, nullptr);
        secondError = caller.rapi().CeGetLastError();
        secondOpened = createExclusive(caller, u"\\held.bin").valid();
    });
    sim.runFor(kernel::seconds(5));
    ASSERT_TRUE(connected[0] && connected[1]);
    ASSERT_TRUE(held.valid());
    EXPECT_FALSE(secondWrote);
    EXPECT_EQ(secondError, platform::kErrorInvalidHandle);
    EXPECT_FALSE(secondOpened);  // the first holds it without sharing

    first->submit([](OutsideCaller&, kernel::SimThread&) { ADD_FAILURE() << "dropped at stop"; });
    // The call queued just above must be dropped, not made. The short run that follows lets the
    // stop finish before ended() is checked.
    first->stop();
    sim.runFor(millis(1));
    EXPECT_TRUE(first->ended());
    second->submit([&](OutsideCaller& caller, kernel::SimThread&) {
        secondOpened = createExclusive(caller, u"\\held.bin").valid();
    });
    sim.runFor(millis(1));
    EXPECT_TRUE(secondOpened);
}

TEST_F(OutsideCallerTest, DestroyingARunningCallerEndsItsThreadFirst) {
    auto caller = makeCaller(900);
    // Gives the thread time to start and wait for calls, so that the destructor meets a running
    // caller.
    sim.runFor(millis(1));
    const std::size_t threads = sim.scheduler().liveThreadCount();
    caller.reset();
    // The clock is not advanced after the reset, so the destructor itself has to have ended the
    // thread.
    EXPECT_EQ(sim.scheduler().liveThreadCount(), threads - 1);
}

}  // namespace
}  // namespace sim::link
