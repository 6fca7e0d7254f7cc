#pragma once
// The simulator's web server: the page, the JSON API and the event stream, on 127.0.0.1 only.
// It listens on its own threads; everything that touches the simulation goes through the
// driver's loop.
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace simulator::web {

class EventHub;
class SimDriver;

class WebServer {
public:
    static constexpr const char* kHost = "127.0.0.1";

    WebServer(SimDriver& driver, EventHub& events);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Binds to the port (0: any free one) and starts listening. False with `error` set when
    // the port cannot be had.
    bool start(int port, std::string& error);
    int port() const { return port_; }
    std::string address() const;
    // Stops listening and waits for the server's threads.
    void stop();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread listener_;
    int port_ = 0;
};

}  // namespace simulator::web
