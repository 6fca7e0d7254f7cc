// The device bridge over a real loopback connection: the pod calls reach the handheld's pod
// lines (logged as the library's own), the button register reads as the keys stand, the keys
// come to the client as events while it is connected, and the engine sleeps by the pod lines
// only while a client drives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/hw/devices/pod_lines.h"
#include "sim/hw/keys/button_register.h"
#include "sim/hw/keys/key_bindings.h"
#include "tests/simulator/bridges/framed_client.h"

namespace simulator::bridges {
namespace {

namespace op = wire::device;
using testing::Body;
using testing::BridgeHarness;
using testing::FramedClient;
using testing::Values;

// Both ports are left for the system to choose. The tests in this file connect only to the device
// port.
BridgeOptions deviceAndEngine() {
    BridgeOptions o;
    o.devicePort = 0;
    o.enginePort = 0;
    return o;
}

class DeviceBridgeTest : public ::testing::Test {
protected:
    DeviceBridgeTest() : harness(deviceAndEngine()) {}
    void SetUp() override {
        // The binding gives key 0 a program to start. Without it the check that a connected client
        // keeps the handheld from starting anything would prove nothing, and the last press in the
        // sleep test could not end as Started.
        ASSERT_TRUE(harness.start([](kit::KitSimulation& simulation) {
            // The scan key bound as Codewick binds it.
            simulation.handheld().registry().setString(
                sim::registry::RegistryRoot::kCurrentUser, sim::hw::pressReleaseBindingPath(0),
                u"AppName", u"\\Windows\\Pressling.exe");
        }));
    }
    int port() { return harness.bridges().devicePort(); }
    // A reference into the running simulation, so the tests use it only inside lambdas handed to
    // the driver.
    sim::machines::Machine& handheld() { return harness.simulation().handheld(); }

    BridgeHarness harness;
};

TEST_F(DeviceBridgeTest, PodCallsReachThePodLinesInOrder) {
    FramedClient client(port());
    ASSERT_TRUE(client.greet());
    EXPECT_EQ(client.serverName, wire::kDeviceProtocol);
    // Cleared after the greeting, so that the log positions checked below count from this test's
    // own first call.
    harness.onDriver([&] { handheld().podLines()->clearLog(); });

    auto id = client.call(op::kQXGetI2CRegister, Body().u8(0x20).u8(0x00).u8(0x00).u32(3));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->result, sim::hw::kI2CDone);
    EXPECT_EQ(id->outputs.u8(), 0x20);
    EXPECT_EQ(id->outputs.u8(), 0x00);
    EXPECT_EQ(id->outputs.u8(), sim::hw::kShieldedPod);
    auto set = client.call(op::kQXSetGPIO, Body().u32(0x604).u32(0x704));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->result, sim::hw::kLineCallDone);
    ASSERT_TRUE(client.call(op::kQXSetGPIODirection, Body().u32(0x704).u32(0x1F04)));
    ASSERT_TRUE(client.call(op::kQXSetGPIOPull, Body().u32(0x1000).u32(0xC000)));
    auto levels = client.call(op::kQXGetGPIO);
    ASSERT_TRUE(levels);
    // Line 12, the engine's ready line, is low: the engine is awake.
    EXPECT_EQ(levels->outputs.u32() & 0x1000u, 0u);
    const auto log = harness.onDriver([&] { return handheld().podLines()->logLines(); });
    // One entry for each call above: the register read at 0, the three setting calls at 1 to 3 and
    // the level read at 4. Adding a call before this point shifts the positions used below.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[1], harness.onDriver([&] {
                  return sim::hw::PodLines::callText(handheld().podLines()->log()[1]);
              }));
    EXPECT_NE(log[1].find("QXSetGPIO("), std::string::npos);
    EXPECT_NE(log[3].find("QXSetGPIOPull("), std::string::npos);

    // Same register, but two bytes asked for instead of three. The request parses, so the refusal
    // comes in the result and the connection stays. The log was copied earlier and is not
    // affected.
    auto wrongLength = client.call(op::kQXGetI2CRegister, Body().u8(0x20).u8(0).u8(0).u32(2));
    ASSERT_TRUE(wrongLength);
    EXPECT_NE(wrongLength->result, sim::hw::kI2CDone);
}

TEST_F(DeviceBridgeTest, KeysGoToTheClientAndStartNothingOnTheHandheld) {
    FramedClient client(port());
    ASSERT_TRUE(client.greet());
    // greet() returns once its answer is sent, which may be before the bridge has taken over the
    // keys. A press in that gap would go to the handheld's own driver and start the bound program.
    ASSERT_TRUE(harness.waitOnDriver([&] { return handheld().keys()->outsideDriver() != nullptr; }));
    harness.onDriver([&] { handheld().keys()->press(0); });
    // This call also gathers the press event: call() puts events that arrive ahead of the reply
    // into client.events. That is why both events can be counted below without reading again.
    auto held = client.call(op::kReadButtonRegister);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->outputs.u32(), 0u);
    harness.onDriver([&] { handheld().keys()->release(0); });
    auto free = client.call(op::kReadButtonRegister);
    ASSERT_TRUE(free);
    EXPECT_EQ(free->outputs.u32(), sim::hw::kNoKeyHeld);

    ASSERT_EQ(client.events.size(), 2u);
    struct Expected {
        std::uint32_t key;
        std::uint8_t down;
        std::uint32_t registerValue;
    };
    // The press carries the register with key 0 down, which reads 0, and the release the value for
    // no key held.
    const Expected expected[] = {{0, 1, 0}, {0, 0, sim::hw::kNoKeyHeld}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(client.events[i].operation, op::kKeyChanged);
        Values v(client.events[i].body);
        EXPECT_EQ(v.u32(), expected[i].key);
        EXPECT_EQ(v.u8(), expected[i].down);
        EXPECT_EQ(v.u32(), expected[i].registerValue);
        // Nothing may follow the three values.
        EXPECT_TRUE(v.done());
    }
    EXPECT_TRUE(harness.onDriver([&] { return handheld().processes().empty(); }));
}

TEST_F(DeviceBridgeTest, TheEngineSleepsByThePodLinesOnlyWhileAClientDrivesThem) {
    auto idleTime = [&] {
        return harness.onDriver([&] { return handheld().scanEngine()->options().idleTime; });
    };
    EXPECT_EQ(idleTime(), sim::kernel::kNever);
    {
        FramedClient client(port());
        ASSERT_TRUE(client.greet());
        // The setting changes some time after the greeting, so it is waited for before its exact
        // value is compared with the engine's default.
        ASSERT_TRUE(harness.waitOnDriver(
            [&] { return handheld().scanEngine()->options().idleTime != sim::kernel::kNever; }));
        EXPECT_EQ(idleTime(), sim::hw::EngineOptions{}.idleTime);
    }
    // Two steps follow each other when the client goes: the server counts the close, then the keys
    // lose their outside driver. Checking the idle time before both could still find the client's
    // setting.
    ASSERT_TRUE(BridgeHarness::waitForCloses(harness.bridges().deviceServer(), 1));
    ASSERT_TRUE(harness.waitOnDriver([&] { return handheld().keys()->outsideDriver() == nullptr; }));
    EXPECT_EQ(idleTime(), sim::kernel::kNever);
    // Without a client the handheld's key driver starts the bound program itself again.
    harness.onDriver([&] { handheld().keys()->hold(0, sim::kernel::millis(100)); });
    EXPECT_EQ(harness.onDriver([&] { return handheld().keys()->presses().back().outcome; }),
              sim::hw::KeyPressOutcome::Started);
}

TEST_F(DeviceBridgeTest, ArgumentsThatDoNotParseCloseTheConnection) {
    FramedClient client(port());
    ASSERT_TRUE(client.greet());
    harness.onDriver([&] { handheld().podLines()->clearLog(); });
    // Four bytes where the call needs eight. The empty log below shows that the lone value was not
    // passed on to the pod lines.
    EXPECT_FALSE(client.call(op::kQXSetGPIO, Body().u32(0x400)));  // one value of two
    EXPECT_EQ(client.goodbyeReason(), std::optional<std::uint32_t>(
                                          static_cast<std::uint32_t>(wire::Goodbye::kMalformed)));
    EXPECT_TRUE(client.socket().waitForClose());
    EXPECT_TRUE(harness.onDriver([&] { return handheld().podLines()->log().empty(); }));
}

}  // namespace
}  // namespace simulator::bridges
