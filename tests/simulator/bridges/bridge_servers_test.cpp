// What every bridge's server keeps to, over real connections: the loopback address only, one
// client at a time with the second told why it is turned away, idle clients and unfinished
// frames timed out, a wrong hello refused, and a malformed RFC 2217 subnegotiation closing its
// connection without touching anything else; and the servers' threads hand what a client asks
// of the simulation to the simulation's own thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "simulator/bridges/telnet_codes.h"
#include "tests/simulator/bridges/framed_client.h"
#include "tests/simulator/bridges/telnet_collector.h"

namespace simulator::bridges {
namespace {

using namespace telnet;
using testing::Body;
using testing::BridgeHarness;
using testing::FramedClient;
using testing::TelnetCollector;
using testing::TestClient;
using Bytes = std::vector<std::uint8_t>;

BridgeOptions allBridges(ServerLimits limits = {}) {
    BridgeOptions o;
    o.enginePort = 0;
    o.cradlePort = 0;
    o.devicePort = 0;
    o.limits = limits;
    return o;
}

std::optional<std::uint32_t> reason(wire::Goodbye goodbye) {
    return static_cast<std::uint32_t>(goodbye);
}

TEST(BridgeServersTest, ListenOnTheLoopbackAddressOnly) {
    BridgeHarness harness(allBridges());
    ASSERT_TRUE(harness.start());
    for (const int port : {harness.bridges().enginePort(), harness.bridges().cradlePort(),
                           harness.bridges().devicePort()}) {
        ASSERT_NE(port, 0);
        // 127.0.0.2 is this machine too; a server bound to any address would take it.
        TestClient other(port, "127.0.0.2");
        EXPECT_FALSE(other.connected()) << port;
        TestClient loopback(port);
        EXPECT_TRUE(loopback.connected()) << port;
    }
}

TEST(BridgeServersTest, ASecondClientIsToldTheBridgeIsTakenAndClosed) {
    BridgeHarness harness(allBridges());
    ASSERT_TRUE(harness.start());
    for (const int port : {harness.bridges().cradlePort(), harness.bridges().devicePort()}) {
        FramedClient first(port);
        ASSERT_TRUE(first.greet());
        FramedClient second(port);
        EXPECT_EQ(second.goodbyeReason(), reason(wire::Goodbye::kBusy));
        EXPECT_TRUE(second.socket().waitForClose());
        // The first goes on as before.
        auto ping = first.call(wire::cradle::kPing);
        ASSERT_TRUE(ping);
        EXPECT_EQ(ping->status, 0u);
    }
    TestClient first(harness.bridges().enginePort());
    first.readUntil([](const Bytes& b) { return !b.empty(); });
    TestClient second(harness.bridges().enginePort());
    const Bytes told = second.readUntil([](const Bytes&) { return false; });
    EXPECT_NE(std::string(told.begin(), told.end()).find("held by another client"),
              std::string::npos);
    EXPECT_TRUE(second.closedByServer());
    EXPECT_EQ(harness.bridges().engineServer()->clientsRefused(), 1u);
}

TEST(BridgeServersTest, IdleClientsAndUnfinishedFramesAreClosed) {
    ServerLimits quick;
    quick.idle = std::chrono::milliseconds(400);
    quick.frame = std::chrono::milliseconds(200);
    BridgeHarness harness(allBridges(quick));
    ASSERT_TRUE(harness.start());
    {
        FramedClient idle(harness.bridges().cradlePort());
        ASSERT_TRUE(idle.greet());
        EXPECT_EQ(idle.goodbyeReason(), reason(wire::Goodbye::kIdle));
        EXPECT_TRUE(idle.socket().waitForClose());
    }
    {
        FramedClient stalled(harness.bridges().devicePort());
        ASSERT_TRUE(stalled.greet());
        // Half a header, then nothing.
        ASSERT_TRUE(stalled.socket().send(Bytes{20, 0}));
        EXPECT_EQ(stalled.goodbyeReason(), reason(wire::Goodbye::kStalled));
    }
    TestClient engine(harness.bridges().enginePort());
    ASSERT_TRUE(engine.send(Bytes{kIac, kSb, kComPort}));
    EXPECT_TRUE(engine.waitForClose());
    EXPECT_EQ(harness.bridges().engineServer()->closes(),
              std::vector<CloseReason>{CloseReason::FrameStalled});
}

TEST(BridgeServersTest, AHelloOfAnotherProtocolIsRefused) {
    BridgeHarness harness(allBridges());
    ASSERT_TRUE(harness.start());
    FramedClient wrongName(harness.bridges().cradlePort());
    ASSERT_TRUE(wrongName.greet(wire::kDeviceProtocol));
    EXPECT_EQ(wrongName.goodbyeReason(), reason(wire::Goodbye::kWrongProtocol));
    EXPECT_TRUE(wrongName.socket().waitForClose());
    ASSERT_TRUE(BridgeHarness::waitForCloses(harness.bridges().cradleServer(), 1));

    FramedClient wrongVersion(harness.bridges().cradlePort());
    ASSERT_TRUE(wrongVersion.greet({}, wire::kVersion + 1));
    EXPECT_EQ(wrongVersion.goodbyeReason(), reason(wire::Goodbye::kWrongProtocol));
    ASSERT_TRUE(BridgeHarness::waitForCloses(harness.bridges().cradleServer(), 2));

    // A request before any hello breaks the rules.
    FramedClient early(harness.bridges().cradlePort());
    ASSERT_TRUE(early.next());  // the server's hello
    ASSERT_TRUE(early.socket().send(
        FramedClient::frame(wire::Kind::kRequest, wire::cradle::kPing, 1, Body())));
    EXPECT_EQ(early.goodbyeReason(), reason(wire::Goodbye::kMalformed));
}

TEST(BridgeServersTest, AMalformedSubnegotiationClosesTheEngineLineAndChangesNothingElse) {
    BridgeHarness harness(allBridges());
    ASSERT_TRUE(harness.start());
    TestClient client(harness.bridges().enginePort());
    TelnetCollector heard;
    auto answersOf = [&](std::uint8_t code) {
        heard.take(client.readUntil([&](const Bytes& b) {
            TelnetCollector look;
            look.take(b);
            return !look.valuesOf(code).empty();
        }));
        client.consume(client.received().size());
        return heard.valuesOf(code);
    };
    ASSERT_TRUE(client.send(Bytes{kIac, kWill, kComPort, kIac, kSb, kComPort, kSetControl, kRtsOn,
                                  kIac, kSe}));
    ASSERT_EQ(answersOf(105), (std::vector<Bytes>{{kRtsOn}}));
    ASSERT_TRUE(harness.waitOnDriver(
        [&] { return harness.simulation().handheld().serialLine()->device().cts(); }));
    // A rate change with three bytes of four, then a good one that must not be taken.
    ASSERT_TRUE(client.send(Bytes{kIac, kSb, kComPort, kSetBaudRate, 0, 1, 0xC2, kIac, kSe,
                                  kIac, kSb, kComPort, kSetBaudRate, 0, 0, 0x4B, 0, kIac, kSe}));
    EXPECT_TRUE(client.waitForClose());
    // The line went back to the handheld's port: its lines dropped, its rate is the port's.
    ASSERT_TRUE(harness.waitOnDriver(
        [&] { return !harness.simulation().handheld().serialPort()->endLent(); }));
    EXPECT_FALSE(harness.onDriver(
        [&] { return harness.simulation().handheld().serialLine()->device().cts(); }));
    EXPECT_EQ(harness.onDriver(
                  [&] { return harness.simulation().handheld().serialLine()->host().rate(); }),
              9600u);
    EXPECT_EQ(harness.bridges().engineServer()->closes(),
              std::vector<CloseReason>{CloseReason::Malformed});
    // The next client has the line.
    TestClient next(harness.bridges().enginePort());
    EXPECT_FALSE(next.readUntil([](const Bytes& b) { return b.size() >= 3; }).empty());
    EXPECT_TRUE(harness.waitOnDriver(
        [&] { return harness.simulation().handheld().serialPort()->endLent(); }));
}

TEST(BridgeServersTest, WhatAClientAsksOfTheSimulationWaitsForTheSimulationsOwnThread) {
    // The simulation and its bridges on this thread, not running: the server's thread answers
    // the Telnet layer itself and hands the rest over.
    kit::KitSimulation simulation;
    Bridges bridges(simulation, allBridges());
    std::ostringstream out;
    ASSERT_TRUE(bridges.start(out));
    TestClient client(bridges.enginePort());
    constexpr std::uint8_t kLinemode = 34;  // an option the bridge does not have
    ASSERT_TRUE(client.send(Bytes{kIac, kWill, kComPort, kIac, kSb, kComPort, kSetControl, kRtsOn,
                                  kIac, kSe, kIac, kWill, kLinemode}));
    auto heard = [&] {
        TelnetCollector all;
        all.take(client.received());
        return all;
    };
    auto refusedLinemode = [&](const Bytes& bytes) {
        TelnetCollector look;
        look.take(bytes);
        return std::ranges::count(look.negotiations, Bytes{kDont, kLinemode}) > 0;
    };
    // Refused after the rest was read: the rest is handed over, and none of it done yet.
    ASSERT_TRUE(refusedLinemode(client.readUntil(refusedLinemode)));
    EXPECT_FALSE(simulation.handheld().serialPort()->endLent());
    EXPECT_TRUE(heard().valuesOf(105).empty());

    simulation.scheduler().takePosted();
    EXPECT_TRUE(simulation.handheld().serialPort()->endLent());
    simulation.runFor(sim::kernel::millis(10));
    EXPECT_TRUE(simulation.handheld().serialLine()->device().cts());
    client.readUntil([&](const Bytes&) { return !heard().valuesOf(105).empty(); });
    EXPECT_EQ(heard().valuesOf(105), (std::vector<Bytes>{{kRtsOn}}));
    bridges.stop();
}

}  // namespace
}  // namespace simulator::bridges
