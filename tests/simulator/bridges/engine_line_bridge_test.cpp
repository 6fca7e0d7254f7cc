// The engine line as the serial bridge's client holds it, on the simulation alone: the client's
// settings, lines and bytes on the line, the engine's answers, modem lines and line errors back,
// each in virtual time.
#include "simulator/bridges/engine_line_bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "sim/hw/devices/pod_lines.h"
#include "sim/machines/simulation.h"
#include "simulator/bridges/com_port_command.h"
#include "simulator/bridges/telnet_codes.h"
#include "tests/simulator/bridges/telnet_collector.h"

namespace simulator::bridges {
namespace {

using namespace telnet;
using sim::kernel::Micros;
using sim::kernel::millis;
using testing::TelnetCollector;
using Bytes = std::vector<std::uint8_t>;

const Bytes kRevisionRequest = {0x04, 0xA3, 0x04, 0x00, 0xFF, 0x55};

class EngineLineBridgeTest : public ::testing::Test {
protected:
    // The pod carries the engine's power: fitted, as on a handheld the line's client talks to.
    EngineLineBridgeTest() {
        sim.handheld().podLines()->fitPod(sim::hw::kShieldedPod);
        line.attach(channel);
    }

    ComPortCommand command(std::uint8_t code, std::uint32_t value = 0) {
        return {code, value, {}};
    }
    void control(std::uint8_t value) { line.command(channel.get(), command(kSetControl, value)); }
    // Everything the client has been sent so far, parsed.
    TelnetCollector& heard() {
        Bytes bytes;
        channel->takeOutput(bytes);
        EXPECT_TRUE(collector.take(bytes));
        return collector;
    }
    sim::hw::SerialLine& wire() { return *sim.handheld().serialLine(); }
    sim::hw::ScanEngine& engine() { return *sim.handheld().scanEngine(); }
    Micros now() { return sim.scheduler().now(); }

    sim::machines::Simulation sim;
    std::shared_ptr<Waker> waker = std::make_shared<Waker>();
    std::shared_ptr<ClientChannel> channel = std::make_shared<ClientChannel>(waker, 65536, 6);
    EngineLineBridge line{sim.scheduler(), *sim.handheld().serialPort()};
    TelnetCollector collector;
};

TEST_F(EngineLineBridgeTest, ClientsRtsBringsTheEnginesCtsBackAsNotifications) {
    line.optionAgreed(channel.get());
    EXPECT_EQ(heard().valuesOf(107), (std::vector<Bytes>{{0x00}}));  // the lines as they are
    control(kRtsOn);
    sim.runFor(millis(1));
    // The answer, then the engine's CTS 200 us later with its delta.
    EXPECT_EQ(heard().valuesOf(105), (std::vector<Bytes>{{kRtsOn}}));
    EXPECT_EQ(heard().valuesOf(107), (std::vector<Bytes>{{0x00}, {kModemCts | kModemDeltaCts}}));
    EXPECT_TRUE(wire().device().cts());  // the engine sees the client's RTS

    // Under a mask of CTS alone the delta is not told.
    line.command(channel.get(), command(kSetModemStateMask, kModemCts));
    control(kRtsOff);
    sim.runFor(millis(1));
    EXPECT_EQ(heard().valuesOf(111), (std::vector<Bytes>{{kModemCts}}));
    EXPECT_EQ(heard().valuesOf(107).back(), Bytes{0x00});
}

TEST_F(EngineLineBridgeTest, RevisionRequestGetsTheEnginesAnswerWithIacDoubled) {
    ASSERT_TRUE(engine().setRevision("R\xFF" "7"));
    control(kRtsOn);
    sim.runFor(millis(1));
    line.toLine(channel.get(), kRevisionRequest);
    sim.runFor(millis(10));
    control(kRtsOff);
    sim.runFor(millis(20));
    Bytes raw;
    channel->takeOutput(raw);
    ASSERT_TRUE(collector.take(raw));
    // 07 A4 .. 'R' FF '7' and the check word, as the engine framed it...
    const Bytes& got = collector.received;
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(got[0], 0x07);
    EXPECT_EQ(Bytes(got.begin() + 4, got.begin() + 7), (Bytes{'R', 0xFF, '7'}));
    // ...with the 0xFF doubled on its way to the client.
    const Bytes doubled = {'R', 0xFF, 0xFF, '7'};
    EXPECT_NE(std::search(raw.begin(), raw.end(), doubled.begin(), doubled.end()), raw.end());
}

TEST_F(EngineLineBridgeTest, SettingsAreAnsweredWithTheValueInUse) {
    struct Case {
        std::uint8_t code;
        std::uint32_t value;
        Bytes answer;
    };
    const Case cases[] = {
        {kSetBaudRate, 115200, {0, 1, 0xC2, 0}},
        {kSetBaudRate, 0, {0, 1, 0xC2, 0}},   // asks
        {kSetBaudRate, 10, {0, 1, 0xC2, 0}},  // below what the line takes: unchanged
        {kSetDataSize, 7, {7}},
        {kSetDataSize, 9, {7}},
        {kSetParity, kParityEven, {kParityEven}},
        {kSetParity, 6, {kParityEven}},
        {kSetStopSize, kStopOneAndHalf, {kStopOneAndHalf}},
        {kSetLineStateMask, 0x0A, {0x0A}},
    };
    for (const Case& c : cases) {
        collector.answers.clear();
        line.command(channel.get(), command(c.code, c.value));
        ASSERT_EQ(heard().answers.size(), 1u) << int(c.code) << " " << c.value;
        EXPECT_EQ(collector.answers[0], (testing::ComPortAnswer{std::uint8_t(c.code + 100), c.answer}));
    }
    sim::hw::SerialLineEnd& end = wire().host();
    EXPECT_EQ(end.rate(), 115200u);
    EXPECT_EQ(end.frame(), (sim::hw::SerialFrame{7, sim::hw::SerialParity::Even,
                                                  sim::hw::SerialStopBits::OneAndHalf}));

    struct ControlCase {
        std::uint8_t value;
        std::uint8_t answer;
    };
    const ControlCase controls[] = {
        {kOutboundFlowHardware, kOutboundFlowHardware},
        {kAskOutboundFlow, kOutboundFlowHardware},
        {kOutboundFlowXonXoff, kOutboundFlowHardware},  // not taken: hardware stays
        {kOutboundFlowNone, kOutboundFlowNone},
        {kBreakOn, kBreakOff},                          // the line carries no break
        {kDtrOn, kDtrOn},
        {kAskDtr, kDtrOn},
        {kAskRts, kRtsOff},
        {kInboundFlowHardware, kInboundFlowNone},
    };
    for (const ControlCase& c : controls) {
        collector.answers.clear();
        control(c.value);
        EXPECT_EQ(heard().valuesOf(105), (std::vector<Bytes>{{c.answer}})) << int(c.value);
    }
    EXPECT_TRUE(wire().device().dsr());  // the engine sees DTR

    collector.answers.clear();
    line.command(channel.get(), {kSignature, 0, {}});
    const std::string_view signature = EngineLineBridge::kServerSignature;
    EXPECT_EQ(heard().valuesOf(100), (std::vector<Bytes>{Bytes(signature.begin(), signature.end())}));
}

TEST_F(EngineLineBridgeTest, ARateTheEngineDoesNotUseGarblesAndTheLineStateSaysSo) {
    line.command(channel.get(), command(kSetLineStateMask, kLineFramingError));
    line.command(channel.get(), command(kSetBaudRate, 115200));
    control(kRtsOn);
    sim.runFor(millis(1));
    line.toLine(channel.get(), kRevisionRequest);
    control(kRtsOff);
    sim.runFor(millis(100));
    EXPECT_TRUE(heard().received.empty());  // the engine took no request from the garble
    // The engine's own bytes at its 9600 baud reach the client garbled, with a framing error.
    wire().device().send(kRevisionRequest);
    sim.runFor(millis(10));
    ASSERT_EQ(heard().received.size(), kRevisionRequest.size());
    EXPECT_NE(collector.received, kRevisionRequest);
    EXPECT_FALSE(collector.valuesOf(106).empty());
    EXPECT_EQ(collector.valuesOf(106).back(), Bytes{kLineFramingError});
}

TEST_F(EngineLineBridgeTest, HandedBytesCountUntilTheyHaveLeftTheWire) {
    channel->workHanded(kRevisionRequest.size());
    EXPECT_FALSE(channel->acceptsInput());
    line.toLine(channel.get(), kRevisionRequest);
    // Six bytes at 9600 baud leave the wire at 6250 us.
    sim.runFor(6249);
    EXPECT_FALSE(channel->acceptsInput());
    sim.runFor(1);
    EXPECT_TRUE(channel->acceptsInput());
    ASSERT_EQ(wire().trace().size(), 1u);
    EXPECT_EQ(wire().trace().packet(0).time, 0u);
}

TEST_F(EngineLineBridgeTest, TheShiftRegisterReportsEmptyWhenTheClientsBytesHaveLeftTheWire) {
    line.command(channel.get(), command(kSetLineStateMask, kLineShiftEmpty));
    // The answer, then the line as it is: nothing going out.
    EXPECT_EQ(heard().valuesOf(110), (std::vector<Bytes>{{kLineShiftEmpty}}));
    EXPECT_EQ(collector.valuesOf(106), (std::vector<Bytes>{{kLineShiftEmpty}}));
    line.toLine(channel.get(), kRevisionRequest);
    EXPECT_EQ(heard().valuesOf(106).back(), Bytes{0x00});
    // Six bytes at 9600 baud have left the wire at 6250 us, and not before.
    sim.runFor(6249);
    EXPECT_EQ(heard().valuesOf(106).size(), 2u);
    sim.runFor(1);
    EXPECT_EQ(heard().valuesOf(106),
              (std::vector<Bytes>{{kLineShiftEmpty}, {0x00}, {kLineShiftEmpty}}));
}

TEST_F(EngineLineBridgeTest, HardwareFlowControlHoldsBytesUntilCts) {
    control(kOutboundFlowHardware);
    channel->workHanded(kRevisionRequest.size());
    line.toLine(channel.get(), kRevisionRequest);
    sim.runFor(millis(5));
    EXPECT_EQ(wire().trace().size(), 0u);
    control(kRtsOn);
    sim.runFor(millis(5));
    ASSERT_EQ(wire().trace().size(), 1u);
    EXPECT_EQ(wire().trace().packet(0).time, millis(5) + 200);  // when the engine raised CTS
}

TEST_F(EngineLineBridgeTest, PurgingTheTransmitSideDropsWhatIsStillGoingOut) {
    channel->workHanded(kRevisionRequest.size());
    line.toLine(channel.get(), kRevisionRequest);
    sim.runFor(2000);
    line.command(channel.get(), command(kPurgeData, kPurgeTransmit));
    EXPECT_TRUE(channel->acceptsInput());
    EXPECT_EQ(heard().valuesOf(112), (std::vector<Bytes>{{kPurgeTransmit}}));
    sim.runFor(millis(20));
    // Only the bytes that had arrived by then reached the engine: no request was complete.
    EXPECT_EQ(wire().host().inFlight(), 0u);
}

TEST_F(EngineLineBridgeTest, TheLentLineKeepsThePortClosedAndGoesBackWhenTheClientLeaves) {
    std::shared_ptr<sim::kernel::StreamObject> stream;
    EXPECT_EQ(sim.handheld().serialPort()->open(0, 0, &stream), platform::kErrorAccessDenied);
    control(kRtsOn);
    control(kDtrOn);
    sim.runFor(millis(1));
    EXPECT_TRUE(wire().device().cts());
    line.detach(channel.get());
    EXPECT_FALSE(line.held());
    EXPECT_FALSE(wire().device().cts());
    EXPECT_FALSE(wire().device().dsr());
    EXPECT_EQ(sim.handheld().serialPort()->open(0, 0, &stream), platform::kErrorSuccess);

    // While the handheld's own program has the port, a client is told so and closed.
    auto second = std::make_shared<ClientChannel>(waker, 65536, 6);
    line.attach(second);
    EXPECT_FALSE(line.held());
    EXPECT_TRUE(second->closeRequested());
    Bytes told;
    second->takeOutput(told);
    EXPECT_NE(std::string(told.begin(), told.end()).find("COM3: open"), std::string::npos);
}

}  // namespace
}  // namespace simulator::bridges
