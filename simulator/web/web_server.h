#pragma once
// The simulator's web server: the page, the JSON API and the event stream, on 127.0.0.1 only.
// Each connection is served on a thread of its own (ConnectionThreads); everything that touches
// the simulation goes through the driver's loop. Every route is behind the request guard.
//
// The port is taken first (bind), before the simulation is built, so a port that is taken is
// the first thing the user hears of; start then opens the door.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "host/result.h"
#include "simulator/web/request_guard.h"

namespace httplib {
class Server;
}

namespace simulator::web {

class EventHub;
class SimDriver;

struct WebServerOptions {
    // A client that sends no byte of its request for this long, or takes none of the answer,
    // is let go; an idle keep-alive connection closes after it too.
    std::chrono::milliseconds patience{5000};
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
    // Stops listening and waits for every connection to end.
    void stop();

private:
    std::unique_ptr<httplib::Server> server_;
    RequestGuard guard_;
    std::thread listener_;
    int port_ = 0;
};

}  // namespace simulator::web
