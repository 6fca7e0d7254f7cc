#pragma once
// The simulator's web server: the page, the JSON API and the event stream, on 127.0.0.1 only.
// Each connection is served on a thread of its own (ConnectionThreads), within the bounds of
// BoundedServer; everything that touches the simulation goes through the driver's loop. Every
// route is behind the request guard.
//
// The port is taken first (bind), before the simulation is built, so a port that is taken is
// the first thing the user hears of; start then opens the door.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "host/result.h"
#include "simulator/web/request_guard.h"

namespace simulator::web {

class BoundedServer;
class EventHub;
class SimDriver;

struct WebServerOptions {
    // A client that sends no byte of its request for this long, or takes none of the answer,
    // is let go; an idle keep-alive connection closes after it too.
    std::chrono::milliseconds patience{5000};
    // A request's head and body must arrive within this of its first byte, however steadily
    // they trickle in; else 408.
    std::chrono::milliseconds requestDeadline{10000};
    // Connections served at once, each on a thread; one more is answered 503.
    std::size_t mostConnections = 256;
};

class WebServer {
public:
    static constexpr const char* kHost = "127.0.0.1";

    explicit WebServer(WebServerOptions options = {});
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Takes the port (0: any free one); a failure says the port cannot be had.
    host::Result<void> bind(int port);
    // Installs the routes and starts listening on the bound port; a failure when no port is
    // bound, the server is started already, or its listener cannot be started.
    host::Result<void> start(SimDriver& driver, EventHub& events);
    int port() const { return port_; }
    std::string address() const;
    // Stops listening, ends every connection's wait and waits for every connection to end.
    void stop();
    // Waits up to `limit` until `count` connections are served; true when they are.
    bool awaitConnections(std::size_t count, std::chrono::milliseconds limit) const;

private:
    std::unique_ptr<BoundedServer> server_;
    RequestGuard guard_;
    std::thread listener_;
    int port_ = 0;
};

}  // namespace simulator::web
