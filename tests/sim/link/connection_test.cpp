// The connection attempt: its event and result, in and out of the cradle, with its delay.
#include <gtest/gtest.h>

#include "tests/sim/link/link_fixture.h"
#include "tests/support/started_process.h"

namespace sim::link {
namespace {

namespace rapi = platform::rapi;
using kernel::millis;

// Runs short PC programs in virtual time and checks both what the link reports and the moment it
// does so. A test sets up the cradle, then hands a body to runOnPc, which runs until idle, or to
// runOnPcAsync, which leaves the clock to the test so that it can cradle or uncradle while the
// body waits. Bodies write to the test's locals by reference, so the run has to finish before
// those are checked.
class ConnectionTest : public LinkFixture {};

// One timed attempt. `at` is absolute virtual time, which equals the length of the wait because
// the body starts at 0. With a delay of 2500 ms the 2000 ms wait runs out first, so `at` is 2000
// ms; with a delay of 300 ms the event ends the wait at 300 ms.
struct AttemptCase {
    const char* name;
    bool cradled;
    kernel::Micros delay;
    std::uint32_t woke;  // what a 2-second wait on the event gives
    kernel::Micros at;   // when the wait ends
};

class AttemptTest : public LinkFixture, public ::testing::WithParamInterface<AttemptCase> {};

TEST_P(AttemptTest, EventTellsWhenTheAttemptHasFinished) {
    const AttemptCase& c = GetParam();
    if (!c.cradled) {
        sim.cradleLink().uncradle();
    }
    sim.cradleLink().setConnectDelay(c.delay);
    std::int32_t called = 1, result = 1;
    std::uint32_t woke = 0;
    kernel::Micros at = 0;
    runOnPc([&](platform::System& system) {
        rapi::RapiInit init{rapi::kRapiInitSize, {}, 0};
        called = system.rapi().CeRapiInitEx(&init);
        woke = system.kernel().waitForSingleObject(init.initEvent, 2000);
        at = now();
        result = init.initResult;
    });
    EXPECT_EQ(called, rapi::kSOk);
    EXPECT_EQ(woke, c.woke);
    EXPECT_EQ(at, c.at);
    // Success is expected even in the cases that time out, so the result alone does not prove a
    // connection. The event must have been signalled too; connect() in the fixture tests both.
    EXPECT_EQ(result, rapi::kSOk);
}

INSTANTIATE_TEST_SUITE_P(
    Link, AttemptTest,
    ::testing::Values(
        AttemptCase{"Cradled", true, millis(300), platform::kWaitObject0, millis(300)},
        AttemptCase{"CradledAtOnce", true, 0, platform::kWaitObject0, 0},
        AttemptCase{"TooSlow", true, millis(2500), platform::kWaitTimeout, millis(2000)},
        AttemptCase{"NotCradled", false, millis(300), platform::kWaitTimeout, millis(2000)}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ConnectionTest, RepeatedInitialisationFailsUntilUninitialised) {
    std::int32_t first = 1, second = 0, uninit = 1, third = 1;
    bool stillConnected = false;
    runOnPc([&](platform::System& system) {
        first = connect(system) ? rapi::kSOk : rapi::kEFail;
        rapi::RapiInit again{rapi::kRapiInitSize, {}, 0};
        second = system.rapi().CeRapiInitEx(&again);
        // The first connection is untouched by the refused call.
        platform::RegKey key{};
        stillConnected = system.rapi().CeRegOpenKeyEx(platform::kHKeyLocalMachine, u"Software", 0,
                                                      0, &key) == platform::kErrorSuccess;
        system.rapi().CeRegCloseKey(key);
        // Uninitialising is what lets the third attempt through; without it the call would be
        // refused like the second.
        uninit = system.rapi().CeRapiUninit();
        third = connect(system) ? rapi::kSOk : rapi::kEFail;
    });
    EXPECT_EQ(first, rapi::kSOk);
    EXPECT_EQ(second, rapi::kAlreadyInitialized);
    EXPECT_TRUE(stillConnected);
    EXPECT_EQ(uninit, rapi::kSOk);
    EXPECT_EQ(third, rapi::kSOk);
    EXPECT_EQ(sim.cradleLink().connectionsMade(), 2u);
}

TEST_F(ConnectionTest, AttemptOutOfTheCradleConnectsOnceCradled) {
    sim.cradleLink().uncradle();
    std::uint32_t woke = 0;
    kernel::Micros at = 0;
    // Started without running the clock, since the infinite wait can end only after the test
    // itself cradles the device below.
    runOnPcAsync([&](platform::System& system) {
        rapi::RapiInit init{rapi::kRapiInitSize, {}, 0};
        system.rapi().CeRapiInitEx(&init);
        woke = system.kernel().waitForSingleObject(init.initEvent, platform::kInfinite);
        at = now();
    });
    sim.runFor(millis(5000));
    sim.cradleLink().cradle();
    sim.runUntilIdle(kernel::seconds(10));
    EXPECT_EQ(woke, platform::kWaitObject0);
    // The delay counts from the cradling at 5000 ms, not from the call made at 0.
    EXPECT_EQ(at, millis(5000) + CradleLink::kDefaultConnectDelay);
}

TEST_F(ConnectionTest, RefusedCallAndFailedAttemptGiveNegativeResults) {
    // Two separate faults: the first makes the CeRapiInitEx call itself return a negative value;
    // the second lets the next call succeed and fails the attempt behind it, which shows in
    // initResult after the wait on the event.
    sim.cradleLink().failCall(RapiCall::InitEx, 1, 0);
    sim.cradleLink().failCall(RapiCall::Connect, 1, 0);
    std::int32_t refused = 0, attempt = 0, attemptResult = 0;
    bool callsWork = true;
    runOnPc([&](platform::System& system) {
        rapi::RapiInit init{rapi::kRapiInitSize, {}, 0};
        refused = system.rapi().CeRapiInitEx(&init);
        attempt = system.rapi().CeRapiInitEx(&init);
        system.kernel().waitForSingleObject(init.initEvent, 2000);
        attemptResult = init.initResult;
        platform::RegKey key{};
        callsWork = system.rapi().CeRegOpenKeyEx(platform::kHKeyLocalMachine, u"Software", 0, 0,
                                                 &key) == platform::kErrorSuccess;
    });
    EXPECT_LT(refused, 0);
    EXPECT_EQ(attempt, rapi::kSOk);
    EXPECT_LT(attemptResult, 0);
    EXPECT_FALSE(callsWork);
}

TEST_F(ConnectionTest, UncradlingDropsTheConnectionUntilANewOne) {
    std::uint32_t whileOut = 0, afterReconnect = 1;
    runOnPcAsync([&](platform::System& system) {
        connect(system);
        // The connection has to be up before 500 ms, when the test uncradles. This sleep carries
        // the body past that moment, so the next call finds the device cradled again but its own
        // connection dropped.
        system.kernel().sleep(1000);  // the driver uncradles and cradles meanwhile
        platform::RegKey key{};
        whileOut =
            system.rapi().CeRegOpenKeyEx(platform::kHKeyLocalMachine, u"Software", 0, 0, &key);
        // Cradling again does not revive the old connection. It has to be uninitialised first, or
        // the new attempt would be refused as already initialised.
        system.rapi().CeRapiUninit();
        connect(system);
        afterReconnect =
            system.rapi().CeRegOpenKeyEx(platform::kHKeyLocalMachine, u"Software", 0, 0, &key);
        system.rapi().CeRegCloseKey(key);
    });
    sim.runFor(millis(500));
    sim.cradleLink().uncradle();
    sim.cradleLink().cradle();
    sim.runUntilIdle(kernel::seconds(10));
    EXPECT_EQ(whileOut, kErrorLinkDown);
    EXPECT_EQ(afterReconnect, platform::kErrorSuccess);
}

TEST_F(ConnectionTest, ProgramsWithoutTheLinkFailEveryCall) {
    // A handheld program has no cradle link behind its remote API.
    std::int32_t init = 0;
    // The handheld program picks this body up through runDeviceBody. `init` starts at 0, so the
    // check for a negative value also fails if the body never runs.
    gDeviceBody = [&](platform::System& system) {
        rapi::RapiInit record{rapi::kRapiInitSize, {}, 0};
        init = system.rapi().CeRapiInitEx(&record);
    };
    talvik::testing::started(sim.handheld().startProcess(kDeviceProgram, u""));
    sim.runUntilIdle(kernel::seconds(1));
    EXPECT_LT(init, 0);

    // And a PC without the library does not start a program bound to it.
    sim.pc().removeLibrary(rapi::kLibraryName);
    const auto start = sim.pc().startProcess(kPcProgram, u"");
    ASSERT_FALSE(start);
    EXPECT_EQ(start.error(), platform::kErrorModNotFound);
}

}  // namespace
}  // namespace sim::link
