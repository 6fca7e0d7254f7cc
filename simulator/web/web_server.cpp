#include "simulator/web/web_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include "simulator/web/api_reply.h"
#include "simulator/web/api_routes.h"
#include "simulator/web/event_stream.h"
#include "simulator/web/request_body.h"
#include "simulator/web/static_page.h"

namespace simulator::web {

WebServer::WebServer(SimDriver& driver, EventHub& events)
    : server_(std::make_unique<httplib::Server>()) {
    // A little above the largest body taken, so the handler can name the limit itself.
    server_->set_payload_max_length(RequestBody::kMaxBytes + 1);
    // The library's default also sets SO_REUSEPORT, which lets a second simulator share a port
    // that is taken; address reuse alone still lets a restart take its port back at once.
    server_->set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    StaticPage::install(*server_);
    EventStream::install(*server_, events);
    ApiRoutes::install(*server_, driver);
    server_->set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        if (!response.body.empty()) {
            return;
        }
        const std::string message =
            response.status == 404 ? "nothing at " + request.path
            : response.status == 413
                ? "the body is larger than " + std::to_string(RequestBody::kMaxBytes) + " bytes"
                : "the request was refused";
        const ApiReply reply = ApiReply::error(response.status, message);
        response.set_content(reply.body, reply.contentType.c_str());
    });
    server_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, const std::exception_ptr&) {
            const ApiReply reply = ApiReply::error(500, "the request failed");
            response.status = reply.status;
            response.set_content(reply.body, reply.contentType.c_str());
        });
}

WebServer::~WebServer() {
    stop();
}

bool WebServer::start(int port, std::string& error) {
    if (port == 0) {
        port_ = server_->bind_to_any_port(kHost);
    } else {
        port_ = server_->bind_to_port(kHost, port) ? port : -1;
    }
    if (port_ < 0) {
        error = "cannot listen on " + std::string(kHost) + ":" + std::to_string(port) +
                ": the port is taken or not allowed; choose another with --port N";
        port_ = 0;
        return false;
    }
    listener_ = std::thread([this] { server_->listen_after_bind(); });
    return true;
}

std::string WebServer::address() const {
    return "http://" + std::string(kHost) + ":" + std::to_string(port_) + "/";
}

void WebServer::stop() {
    if (listener_.joinable()) {
        server_->stop();
        listener_.join();
    }
}

}  // namespace simulator::web
