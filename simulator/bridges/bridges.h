#pragma once
// The interactive simulator's bridges to programs outside it, each a server on 127.0.0.1 that
// its option turns on (a port of 0 takes any free one):
//   --engine-port N   the handheld's engine line "COM3:" over RFC 2217 (engine_line_bridge.h)
//   --cradle-port N   the cradle link's remote API over the cradle protocol (bridge_protocol.h)
//   --device-port N   the pod lines, the button register and the keys over the device protocol
//
// With the engine line served, the handheld starts without its own Codewick (the client is the
// line's host end), and the engine is kept awake, so a bare serial client can talk to it at
// once; while a device client is connected, the pod lines are the client's to drive and the
// engine sleeps and wakes by them again.
//
// Made and destroyed on the driver (the simulation not running); start and stop from there too.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "host/result.h"
#include "sim/machines/simulation.h"
#include "simulator/bridges/loopback_server.h"

namespace simulator::bridges {

struct BridgeOptions {
    std::optional<int> enginePort;
    std::optional<int> cradlePort;
    std::optional<int> devicePort;
    ServerLimits limits;

    bool any() const { return enginePort || cradlePort || devicePort; }
    // The handheld's own Codewick stays off: an outside client is the engine line's host.
    bool outsideHostsEngine() const { return enginePort.has_value(); }
};

// What a port option takes, for the messages of the command line.
inline constexpr std::string_view kPortNumberText = "a port number from 0 to 65535";
// A port from its decimal digits alone ("80", not "80.0", "0x50" or " 80"); nothing otherwise.
std::optional<int> parsePortNumber(std::string_view text);
// The port field the bridge option `word` sets ("--engine-port" ...); null for another word.
std::optional<int>* bridgePort(std::string_view word, BridgeOptions& options);
// The options' lines for the usage text.
std::string_view bridgeUsage();

class Bridges {
public:
    Bridges(sim::machines::Simulation& simulation, BridgeOptions options);
    // Stops the servers and lets go of what their clients held in the simulation.
    ~Bridges();
    Bridges(const Bridges&) = delete;
    Bridges& operator=(const Bridges&) = delete;

    // Starts every server the options name and prints its address; the reason when one cannot
    // listen (the others are stopped again).
    host::Result<void> start(std::ostream& out);
    // Stops the servers' threads; what was handed to the simulation is still done by the
    // driver's next takePosted.
    void stop();

    // The ports the servers listen on (0 for a server not started).
    int enginePort() const;
    int cradlePort() const;
    int devicePort() const;
    // The servers themselves, for what they have seen; null for one the options do not name.
    const LoopbackServer* engineServer() const;
    const LoopbackServer* cradleServer() const;
    const LoopbackServer* deviceServer() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace simulator::bridges
