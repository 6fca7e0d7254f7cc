/*
 * Takes an HTTP server through bind, start and stop, with port_ and listener_ carrying the state
 * between them. A port of 0 means nothing is bound, so bind must succeed before start; a joinable
 * listener means start has run and stop has not. Routes are installed behind the guard just before
 * the accept loop gets its thread. An error that reaches the client without a body of its own is
 * given one by the handlers set in the constructor.
 */
#include "simulator/web/web_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <system_error>

#include "simulator/web/api_reply.h"
#include "simulator/web/api_routes.h"
#include "simulator/web/bounded_server.h"
#include "simulator/web/event_stream.h"
#include "simulator/web/guarded_routes.h"
#include "simulator/web/request_body.h"
#include "simulator/web/sim_driver.h"
#include "simulator/web/static_page.h"

namespace simulator::web {

namespace {

// The answer to a request that no route took, or that the library refused before any did.
std::string errorText(const httplib::Request& request, int status) {
    switch (status) {
        case 404:
            return "nothing at " + request.path;
        case 413:
            return "the body is larger than " + std::to_string(RequestBody::kMaxBytes) +
                   " bytes, the most a request may carry";
        case 400:
            return "the request is no valid HTTP request";
        case 414:
            return "the request's address is too long";
        default:
            return "the request was refused";
    }
}

}  // namespace

WebServer::WebServer(WebServerOptions options)
    : server_(std::make_unique<BoundedServer>(
          ServerBounds{options.patience, options.requestDeadline, options.mostConnections})) {
    // A little above the largest body taken, so the body's reader can name the limit itself.
    server_->set_payload_max_length(RequestBody::kMaxBytes + 1);
    // The library's default also sets SO_REUSEPORT, which lets a second simulator share a port
    // that is taken; address reuse alone still lets a restart take its port back at once.
    server_->set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server_->set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        // The library also calls this when a route itself set an error status, so a body already
        // there is the route's own message and stays.
        if (!response.body.empty()) {
            return;
        }
        sendReply(response, ApiReply::error(response.status, errorText(request, response.status)));
    });
    server_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, const std::exception_ptr&) {
            sendReply(response, ApiReply::error(500, "the request failed"));
        });
}

WebServer::~WebServer() {
    stop();
}

host::Result<void> WebServer::bind(int port) {
    if (port == 0) {
        port_ = server_->bind_to_any_port(kHost);
    } else {
        port_ = server_->bind_to_port(kHost, port) ? port : -1;
    }
    // Both ways of binding leave -1 on failure. Going back to 0 restores the mark on which start
    // refuses.
    if (port_ < 0) {
        port_ = 0;
        return host::fail("cannot listen on " + std::string(kHost) + ":" + std::to_string(port) +
                          ": the port is taken or not allowed; choose another with --port N");
    }
    // This passes port_ and not the argument: when 0 was asked for, only the bound port is the
    // real one.
    guard_.setPort(port_);
    return {};
}

host::Result<void> WebServer::start(SimDriver& driver, EventHub& events) {
    if (port_ == 0) {
        return host::fail("the server has no port to listen on");
    }
    // Assigning to a thread that is still joinable would end the process, and the routes would be
    // installed twice.
    if (listener_.joinable()) {
        return host::fail("the server is started already");
    }
    GuardedRoutes routes(*server_, guard_);
    StaticPage::install(routes);
    // The lambda keeps the driver by reference, so the driver must outlive the serving.
    EventStream::install(routes, events, [&driver] { return driver.wholeNote(); });
    ApiRoutes::install(routes, driver);
    try {
        // listen_after_bind blocks until the server is shut down, hence the thread. If none can be
        // started, listener_ stays empty and stop has nothing to join.
        listener_ = std::thread([this] { server_->listen_after_bind(); });
    } catch (const std::system_error& failure) {
        return host::fail(std::string("cannot start the server's listener: ") + failure.what());
    }
    return {};
}

std::string WebServer::address() const {
    return "http://" + std::string(kHost) + ":" + std::to_string(port_) + "/";
}

void WebServer::stop() {
    if (listener_.joinable()) {
        // The shutdown comes first, as the join waits for the listen loop to return. Afterwards
        // the thread is no longer joinable, so the destructor may call this again.
        server_->shutDown();
        listener_.join();
    }
}

bool WebServer::awaitConnections(std::size_t count, std::chrono::milliseconds limit) const {
    return server_->awaitConnections(count, limit);
}

}  // namespace simulator::web
