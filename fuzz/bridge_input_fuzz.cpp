// What a client sends a bridge comes from any program on the machine: whatever the bytes and
// wherever the reads split them, the session takes them or closes the connection, never
// faults, and never queues more for the client than the channel's bound.
//
// An input is a bridge byte (0 the engine line, 1 the cradle link, 2 the device connection), a
// read size byte, then the client's bytes. They reach a session of that bridge on a fresh
// simulation, one read at a time, with the simulation run between reads as the driver would.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "sim/machines/simulation.h"
#include "simulator/bridges/client_channel.h"
#include "simulator/bridges/cradle_bridge.h"
#include "simulator/bridges/device_bridge.h"
#include "simulator/bridges/engine_line_bridge.h"
#include "simulator/bridges/engine_line_server.h"
#include "simulator/bridges/framed_protocol.h"

namespace {

using namespace simulator::bridges;

// Rounds of the simulation after the last read, for the requests still being answered (the
// connection's wait is the longest).
constexpr int kRoundsAfter = 64;
// However slow the requests, an input ends after this many rounds.
constexpr int kMostRounds = 4096;

void feed(sim::machines::Simulation& simulation, BridgeProtocol& protocol,
          std::span<const std::uint8_t> bytes, std::size_t readSize) {
    auto channel = std::make_shared<ClientChannel>(std::make_shared<Waker>(),
                                                   protocol.outputLimit(), protocol.workLimit());
    auto session = protocol.open(channel);
    std::vector<std::uint8_t> out;
    bool open = true;
    int roundsLeft = kRoundsAfter;
    for (int round = 0; round < kMostRounds && open && !channel->closeRequested() &&
                        (!bytes.empty() || roundsLeft-- > 0);
         ++round) {
        if (!bytes.empty() && channel->acceptsInput()) {
            const std::size_t take = std::min(readSize, bytes.size());
            open = session->received(bytes.first(take));
            bytes = bytes.subspan(take);
        }
        simulation.scheduler().takePosted();
        simulation.runFor(sim::kernel::millis(50));
        open = open && session->resume();
        out.clear();
        channel->takeOutput(out);
        if (out.size() > protocol.outputLimit()) {
            std::abort();
        }
    }
    session.reset();
    channel->disconnected();
    simulation.scheduler().takePosted();
    simulation.runFor(sim::kernel::millis(5));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::span<const std::uint8_t> bytes(data + 2, size - 2);
    const std::size_t readSize = 1 + data[1];
    sim::machines::Simulation simulation;
    sim::kernel::Scheduler& scheduler = simulation.scheduler();
    switch (data[0] % 3) {
        case 0: {
            EngineLineBridge line(scheduler, *simulation.handheld().serialPort());
            EngineLineProtocol protocol(scheduler, line);
            feed(simulation, protocol, bytes, readSize);
            break;
        }
        case 1: {
            CradleBridge bridge(simulation);
            PostingHandler<CradleBridge> handler(scheduler, bridge);
            FramedProtocol protocol(cradleProtocolRules(), handler);
            feed(simulation, protocol, bytes, readSize);
            break;
        }
        default: {
            DeviceBridge bridge(simulation.handheld(), nullptr);
            PostingHandler<DeviceBridge> handler(scheduler, bridge);
            FramedProtocol protocol(deviceProtocolRules(), handler);
            feed(simulation, protocol, bytes, readSize);
            break;
        }
    }
    return 0;
}
