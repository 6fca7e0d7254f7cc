#pragma once
// The device bridge: the handheld's hardware that a Windows program of the handheld reaches
// through the stand-in device platform library, served over the device protocol
// (bridge_protocol.h): the pod lines and the identification register (every call logged as the
// simulated library logs its own), the button state register, and the keys, which the
// handheld's key driver hands to the client while it is connected (kKeyChanged events) so the
// client starts the bound programs on its own machine.
//
// DeviceBridge lives on the simulation's driver; the server's sessions (framed_protocol.h)
// post the requests to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "sim/hw/keys/keyboard_driver.h"
#include "sim/machines/machine.h"
#include "simulator/bridges/bridge_session.h"
#include "simulator/bridges/framed_protocol.h"
#include "simulator/bridges/framed_session.h"

namespace simulator::bridges {

class DeviceBridge final : private sim::hw::OutsideKeyDriver {
public:
    // `clientDrivesPod` hears true when a client comes and false when it leaves.
    DeviceBridge(sim::machines::Machine& handheld, std::function<void(bool)> clientDrivesPod);
    ~DeviceBridge() override;
    DeviceBridge(const DeviceBridge&) = delete;
    DeviceBridge& operator=(const DeviceBridge&) = delete;

    void attach(std::shared_ptr<ClientChannel> channel);
    void request(const ClientChannel* channel, std::uint16_t operation, std::uint32_t sequence,
                 std::vector<std::uint8_t> arguments);
    void detach(const ClientChannel* channel);

    bool connected() const { return channel_ != nullptr; }

private:
    void keyChanged(std::uint32_t key, bool down, std::uint32_t registerValue) override;
    void release();

    sim::machines::Machine& handheld_;
    std::function<void(bool)> clientDrivesPod_;
    std::shared_ptr<ClientChannel> channel_;
};

// The protocol's shape for the server (framed_protocol.h).
FramedProtocolRules deviceProtocolRules();

}  // namespace simulator::bridges
