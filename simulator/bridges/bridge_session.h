#pragma once
// What a loopback server needs of the protocol it serves: a session for the client it lets in,
// what to tell a client it turns away, and how to say goodbye when it closes a connection.
//
// Sessions live on the server's I/O thread. They parse the client's bytes and hand work to the
// simulation (Scheduler::post); the simulation answers through the client's channel.
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "simulator/bridges/client_channel.h"

namespace simulator::bridges {

enum class CloseReason {
    ClientLeft,
    Malformed,    // the client sent what the protocol does not allow
    Idle,         // nothing came from the client for the idle time
    FrameStalled, // a frame begun was not finished in time
    Requested,    // the simulation's side closed it (the line taken, a refused hello)
    Stopping,     // the simulator is stopping
};

const char* closeReasonText(CloseReason reason);

class BridgeSession {
public:
    // The client is gone (or is being closed): the session lets go of the simulation's side.
    virtual ~BridgeSession() = default;
    // Bytes from the client. False when they break the protocol: the connection is closed and
    // nothing of them reaches the simulation.
    virtual bool received(std::span<const std::uint8_t> bytes) = 0;
    // A frame (or subnegotiation) is begun and not yet whole.
    virtual bool midFrame() const = 0;
    // The simulation has caught up (the channel takes input again): the session goes on with
    // what it had to hold back. False as for `received`.
    virtual bool resume() { return true; }
};

class BridgeProtocol {
public:
    virtual ~BridgeProtocol() = default;
    // The protocol's name for messages ("engine line", "cradle link").
    virtual std::string name() const = 0;
    // A client connected; its session speaks to it through `channel`.
    virtual std::unique_ptr<BridgeSession> open(std::shared_ptr<ClientChannel> channel) = 0;
    // What a client that comes while another is connected is told before it is closed.
    virtual std::vector<std::uint8_t> busyNotice() const = 0;
    // What the server sends before it closes a connection for `reason` (nothing for a protocol
    // that has no way to say it).
    virtual std::vector<std::uint8_t> goodbye(CloseReason reason) const = 0;
    // The channel's limits: bytes waiting to go out, work handed to the simulation at once.
    virtual std::size_t outputLimit() const = 0;
    virtual std::size_t workLimit() const = 0;
};

}  // namespace simulator::bridges
