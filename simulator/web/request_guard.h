#pragma once
// What every request must show before the server acts on it, so that no other site open in the
// user's browser can drive the simulator:
// - a Host header naming the address the server listens on (127.0.0.1 or localhost with its
//   port): a name that a hostile site resolved to 127.0.0.1 (DNS rebinding) is refused, 421;
// - no Origin header, as curl and scripts send, or the page's own: a page served from anywhere
//   else, another local port included, is refused, 403;
// - for a request that changes something (POST), a body sent as application/json: a browser
//   sends any other type from a foreign page without asking the server first, 415.
// A refused request changes nothing.
#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "simulator/web/api_reply.h"

namespace httplib {
struct Request;
}

namespace simulator::web {

class RequestGuard {
public:
    // The port the server listens on, known once it is bound; until then every request is
    // refused.
    void setPort(int port) { port_ = port; }

    // Nothing when the request may go on, else the answer that refuses it. `changes` says that
    // the route changes the simulation.
    std::optional<ApiReply> refusal(const httplib::Request& request, bool changes) const;

    // The checks one by one, on the headers' values (nothing: the header is missing).
    std::optional<ApiReply> checkHost(std::optional<std::string_view> host) const;
    std::optional<ApiReply> checkOrigin(std::optional<std::string_view> origin) const;
    static std::optional<ApiReply> checkContentType(std::optional<std::string_view> type);

private:
    // The server as the request names it: "127.0.0.1:8642" or "localhost:8642" (the port may
    // go unsaid for 80), case ignored.
    bool namesThisServer(std::string_view authority) const;
    std::string ownAddress() const;

    std::atomic<int> port_{0};
};

}  // namespace simulator::web
