#pragma once
// The cradle bridge: the cradle link's remote API served to one desktop program outside the
// simulation over the cradle protocol (bridge_protocol.h). Each connection is one program on
// the simulated PC (an OutsideCaller: its own process, session, handles and keys), so what it
// does reaches the handheld exactly as TalvikDesktop's own calls do, in virtual time, through
// the same cradle switch: unplugging the cradle fails its calls as it fails a PC program's.
//
// CradleBridge lives on the simulation's driver; the server's sessions (framed_protocol.h)
// post the requests to it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rapi.h"
#include "sim/link/outside_caller.h"
#include "sim/machines/simulation.h"
#include "simulator/bridges/bridge_session.h"
#include "simulator/bridges/framed_protocol.h"
#include "simulator/bridges/framed_session.h"

namespace simulator::bridges {

class CradleBridge {
public:
    explicit CradleBridge(sim::machines::Simulation& simulation);
    // Ends every connection's program, running the simulation until they have ended.
    ~CradleBridge();
    CradleBridge(const CradleBridge&) = delete;
    CradleBridge& operator=(const CradleBridge&) = delete;

    void attach(std::shared_ptr<ClientChannel> channel);
    // Runs the request on the connection's program; its reply goes out through the channel.
    void request(const ClientChannel* channel, std::uint16_t operation, std::uint32_t sequence,
                 std::vector<std::uint8_t> arguments);
    // The program ends once the call it is making has returned; what it held is let go.
    void detach(const ClientChannel* channel);

    bool connected() const { return current_ != nullptr; }

private:
    struct Connection {
        platform::rapi::RapiInit init{};
        std::shared_ptr<ClientChannel> channel;
        std::unique_ptr<sim::link::OutsideCaller> caller;
    };

    void reap();

    sim::machines::Simulation& simulation_;
    std::unique_ptr<Connection> current_;
    std::vector<std::unique_ptr<Connection>> leaving_;
    std::uint32_t nextProcessId_ = 0xC000;
};

// The protocol's shape for the server (framed_protocol.h).
FramedProtocolRules cradleProtocolRules();

}  // namespace simulator::bridges
