#pragma once
// The serial bridge's protocol, RFC 2217 over Telnet: each client's session on the server's I/O
// thread parses its bytes and negotiation, answers the negotiation itself, and hands its data
// and com port commands to the EngineLineBridge on the simulation's driver, in order.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "sim/kernel/scheduler.h"
#include "simulator/bridges/bridge_session.h"
#include "simulator/bridges/engine_line_bridge.h"

namespace simulator::bridges {

class EngineLineProtocol final : public BridgeProtocol {
public:
    // Bytes the client may have handed over and not yet on the wire: about 0.4 s at 115200 baud.
    static constexpr std::size_t kWorkLimit = 4096;
    static constexpr std::size_t kOutputLimit = 64 * 1024;

    EngineLineProtocol(sim::kernel::Scheduler& scheduler, EngineLineBridge& line)
        : scheduler_(scheduler), line_(line) {}

    std::string name() const override { return "engine line"; }
    std::unique_ptr<BridgeSession> open(std::shared_ptr<ClientChannel> channel) override;
    std::vector<std::uint8_t> busyNotice() const override;
    // A Telnet byte stream has no room for words: nothing.
    std::vector<std::uint8_t> goodbye(CloseReason) const override { return {}; }
    std::size_t outputLimit() const override { return kOutputLimit; }
    std::size_t workLimit() const override { return kWorkLimit; }

private:
    sim::kernel::Scheduler& scheduler_;
    EngineLineBridge& line_;
};

}  // namespace simulator::bridges
