#pragma once
// A framed protocol served by a loopback server (bridge_protocol.h): the server's side of the
// cradle and device bridges alike. Its sessions speak the frames; PostingHandler takes each
// client's coming, requests and leaving to the bridge on the simulation's driver, in order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/kernel/scheduler.h"
#include "simulator/bridges/bridge_session.h"
#include "simulator/bridges/framed_session.h"

namespace simulator::bridges {

struct FramedProtocolRules {
    const char* wireName;     // in the hellos: "talvik-cradle"
    std::string displayName;  // in messages: "cradle link"
    std::uint32_t mostFrame;
    std::size_t outputLimit;
};

class FramedProtocol final : public BridgeProtocol {
public:
    FramedProtocol(FramedProtocolRules rules, FramedHandler& handler)
        : rules_(std::move(rules)), handler_(handler) {}

    std::string name() const override { return rules_.displayName; }
    std::unique_ptr<BridgeSession> open(std::shared_ptr<ClientChannel> channel) override {
        return std::make_unique<FramedSession>(
            FramedSessionRules{rules_.wireName, rules_.mostFrame}, std::move(channel), handler_);
    }
    std::vector<std::uint8_t> busyNotice() const override {
        return goodbyeFrame(wire::Goodbye::kBusy, "the " + rules_.displayName +
                                                      " is in use by another client; try again "
                                                      "once it has left");
    }
    std::vector<std::uint8_t> goodbye(CloseReason reason) const override {
        return framedGoodbye(reason);
    }
    std::size_t outputLimit() const override { return rules_.outputLimit; }
    // One request at a time.
    std::size_t workLimit() const override { return 1; }

private:
    FramedProtocolRules rules_;
    FramedHandler& handler_;
};

// `Bridge` has attach(shared_ptr<ClientChannel>), request(const ClientChannel*, operation,
// sequence, arguments) and detach(const ClientChannel*), all called on the driver.
template <class Bridge>
class PostingHandler final : public FramedHandler {
public:
    PostingHandler(sim::kernel::Scheduler& scheduler, Bridge& bridge)
        : scheduler_(scheduler), bridge_(bridge) {}

    void opened(std::shared_ptr<ClientChannel> channel) override {
        scheduler_.post([&bridge = bridge_, channel = std::move(channel)]() mutable {
            bridge.attach(std::move(channel));
        });
    }
    void request(const std::shared_ptr<ClientChannel>& channel, std::uint16_t operation,
                 std::uint32_t sequence, std::vector<std::uint8_t> arguments) override {
        scheduler_.post([&bridge = bridge_, channel, operation, sequence,
                         arguments = std::move(arguments)]() mutable {
            bridge.request(channel.get(), operation, sequence, std::move(arguments));
        });
    }
    void closed(const std::shared_ptr<ClientChannel>& channel) override {
        scheduler_.post([&bridge = bridge_, channel] { bridge.detach(channel.get()); });
    }

private:
    sim::kernel::Scheduler& scheduler_;
    Bridge& bridge_;
};

}  // namespace simulator::bridges
