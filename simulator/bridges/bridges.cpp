/*
 * Turns the port options into running loopback servers and ties their lifetime to the
 * simulation's. The constructor builds, for each chosen port, a chain in which the server speaks
 * through a protocol and the protocol reaches a bridge on the simulation's side. Then start()
 * gives the servers their ports and prints where they are, and stop() or the destructor ends them.
 * The chains share the scheduler and the scan engine's idle time, which is changed while the
 * engine is held awake and put back at the end.
 */
#include "simulator/bridges/bridges.h"

#include <charconv>

#include "simulator/bridges/cradle_bridge.h"
#include "simulator/bridges/device_bridge.h"
#include "simulator/bridges/engine_line_bridge.h"
#include "simulator/bridges/engine_line_server.h"
#include "simulator/bridges/framed_protocol.h"

namespace simulator::bridges {

namespace {

constexpr int kLargestPort = 65535;

// Ties a command line word to the option it fills through a pointer to member, so a new port flag
// needs only a row in kFlags.
struct BridgeFlag {
    std::string_view word;
    std::optional<int> BridgeOptions::*port;
};
constexpr BridgeFlag kFlags[] = {
    {"--engine-port", &BridgeOptions::enginePort},
    {"--cradle-port", &BridgeOptions::cradlePort},
    {"--device-port", &BridgeOptions::devicePort},
};

}  // namespace

// Accepts the whole text or nothing: "8080" gives 8080 and "0" gives 0, while "80x" stops before
// the end, "65536" is past the largest port and an empty text has no digits, so these give
// nullopt.
std::optional<int> parsePortNumber(std::string_view text) {
    int port = -1;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() || port < 0 ||
        port > kLargestPort) {
        return std::nullopt;
    }
    return port;
}

// The pointer leads into the caller's own options and is good only as long as they are. Null means
// the word is not a port flag.
std::optional<int>* bridgePort(std::string_view word, BridgeOptions& options) {
    for (const BridgeFlag& flag : kFlags) {
        if (word == flag.word) {
            return &(options.*flag.port);
        }
    }
    return nullptr;
}

std::string_view bridgeUsage() {
    return "    --engine-port N  serve the handheld's engine line COM3: over RFC 2217 on\n"
           "                     127.0.0.1:N (0: any free port); the handheld then starts\n"
           "                     without Codewick, its engine awake for the client\n"
           "    --cradle-port N  serve the cradle link to a desktop program outside\n"
           "    --device-port N  serve the pod lines, button register and keys to a program\n"
           "                     outside\n";
}

struct Bridges::Parts {
    Parts(sim::machines::Simulation& sim, const BridgeOptions& chosen)
        : simulation(sim), options(chosen) {}

    sim::machines::Simulation& simulation;
    BridgeOptions options;
    // The engine's own idle time, read before anything overwrites it; it stays 0 only when there
    // is no engine, and then it is not used.
    sim::kernel::Micros engineIdleTime = 0;

    // The simulation's sides first, so they outlive the servers that post to them.
    std::unique_ptr<EngineLineBridge> engineLine;
    std::unique_ptr<CradleBridge> cradle;
    std::unique_ptr<DeviceBridge> device;

    // Protocols and handlers refer to the bridges above, and the servers below refer to the
    // protocols. Members are destroyed in reverse order, so each goes before what it refers to;
    // keep this order when adding one.
    std::unique_ptr<EngineLineProtocol> engineProtocol;
    std::unique_ptr<PostingHandler<CradleBridge>> cradleHandler;
    std::unique_ptr<FramedProtocol> cradleProtocol;
    std::unique_ptr<PostingHandler<DeviceBridge>> deviceHandler;
    std::unique_ptr<FramedProtocol> deviceProtocol;

    std::unique_ptr<LoopbackServer> engineServer;
    std::unique_ptr<LoopbackServer> cradleServer;
    std::unique_ptr<LoopbackServer> deviceServer;

    // While no client drives the pod, the engine stays awake for the serial client.
    void keepEngineAwake(bool awake) {
        sim::hw::ScanEngine* engine = simulation.handheld().scanEngine();
        if (engine != nullptr && options.outsideHostsEngine()) {
            // False puts back the saved time rather than a fixed one, so repeated calls in either
            // direction do no harm.
            engine->options().idleTime = awake ? sim::kernel::kNever : engineIdleTime;
        }
    }
};

Bridges::Bridges(sim::machines::Simulation& simulation, BridgeOptions options)
    : parts_(std::make_unique<Parts>(simulation, options)) {
    Parts& p = *parts_;
    sim::kernel::Scheduler& scheduler = simulation.scheduler();
    sim::machines::Machine& handheld = simulation.handheld();
    if (sim::hw::ScanEngine* engine = handheld.scanEngine()) {
        // Must come before the first keepEngineAwake(true), or kNever would be saved as the
        // engine's own time.
        p.engineIdleTime = engine->options().idleTime;
    }
    // Without a serial port the engine server is not built even if its port was asked for; start()
    // then passes over it and enginePort() gives 0.
    if (options.enginePort && handheld.serialPort() != nullptr) {
        p.engineLine = std::make_unique<EngineLineBridge>(scheduler, *handheld.serialPort());
        p.engineProtocol = std::make_unique<EngineLineProtocol>(scheduler, *p.engineLine);
        p.engineServer = std::make_unique<LoopbackServer>(*p.engineProtocol, options.limits);
        p.keepEngineAwake(true);
    }
    if (options.cradlePort) {
        p.cradle = std::make_unique<CradleBridge>(simulation);
        p.cradleHandler = std::make_unique<PostingHandler<CradleBridge>>(scheduler, *p.cradle);
        p.cradleProtocol =
            std::make_unique<FramedProtocol>(cradleProtocolRules(), *p.cradleHandler);
        p.cradleServer = std::make_unique<LoopbackServer>(*p.cradleProtocol, options.limits);
    }
    if (options.devicePort) {
        // The flag is inverted: a client that drives the pod gets the engine's normal idle time,
        // and when it no longer does the engine is kept awake again. The callback refers to Parts,
        // which owns the bridge.
        p.device = std::make_unique<DeviceBridge>(
            handheld, [&p](bool clientDrivesPod) { p.keepEngineAwake(!clientDrivesPod); });
        p.deviceHandler = std::make_unique<PostingHandler<DeviceBridge>>(scheduler, *p.device);
        p.deviceProtocol =
            std::make_unique<FramedProtocol>(deviceProtocolRules(), *p.deviceHandler);
        p.deviceServer = std::make_unique<LoopbackServer>(*p.deviceProtocol, options.limits);
    }
}

Bridges::~Bridges() {
    stop();
    // The servers' last words to the simulation (the clients leaving) are done before the
    // bridges let go of what those clients held.
    parts_->simulation.scheduler().takePosted();
    // Comes after the posted work, since a device client's leaving can itself call
    // keepEngineAwake(true).
    parts_->keepEngineAwake(false);
}

// All or nothing: if one server fails to start, those already started are stopped too and the
// failure is returned, though their lines have been printed.
host::Result<void> Bridges::start(std::ostream& out) {
    Parts& p = *parts_;
    struct Server {
        LoopbackServer* server;
        std::optional<int> port;
        const char* what;
        const char* scheme;
    };
    const Server servers[] = {
        {p.engineServer.get(), p.options.enginePort, "the engine line (RFC 2217)", "rfc2217://"},
        {p.cradleServer.get(), p.options.cradlePort, "the cradle link (cradle protocol)", ""},
        {p.deviceServer.get(), p.options.devicePort, "the device connection (device protocol)", ""},
    };
    for (const Server& s : servers) {
        if (s.server == nullptr) {
            continue;
        }
        // The port can be dereferenced because a server exists only where its option was set.
        if (auto started = s.server->start(*s.port); !started) {
            stop();
            return started;
        }
        // Prints the server's own port, not the option's, which may be 0 for any free port.
        out << "talvik-sim: " << s.what << " is at " << s.scheme << LoopbackServer::kHost << ":"
            << s.server->port() << "\n";
    }
    out.flush();
    return {};
}

// Also called after a failed start and again by the destructor, so a server's stop() has to bear
// being called before its start() and more than once.
void Bridges::stop() {
    for (LoopbackServer* server :
         {parts_->engineServer.get(), parts_->cradleServer.get(), parts_->deviceServer.get()}) {
        if (server != nullptr) {
            server->stop();
        }
    }
}

const LoopbackServer* Bridges::engineServer() const {
    return parts_->engineServer.get();
}
const LoopbackServer* Bridges::cradleServer() const {
    return parts_->cradleServer.get();
}
const LoopbackServer* Bridges::deviceServer() const {
    return parts_->deviceServer.get();
}

// 0 means there is no such server.
int Bridges::enginePort() const {
    return engineServer() != nullptr ? engineServer()->port() : 0;
}
int Bridges::cradlePort() const {
    return cradleServer() != nullptr ? cradleServer()->port() : 0;
}
int Bridges::devicePort() const {
    return deviceServer() != nullptr ? deviceServer()->port() : 0;
}

}  // namespace simulator::bridges
