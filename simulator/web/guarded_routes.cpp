/*
 * Registers routes on the server with a guard in front of each handler and turns ApiReply values
 * into HTTP responses. get and post each wrap the handler with guarded, then register a 405 answer
 * for the other methods on the same pattern.
 */
#include "simulator/web/guarded_routes.h"

#include <utility>

#include "simulator/web/request_guard.h"

namespace simulator::web {

void sendReply(httplib::Response& response, const ApiReply& reply) {
    response.status = reply.status;
    response.set_header("Cache-Control", "no-store");
    if (!reply.attachment.empty()) {
        // The handlers' own names: letters, digits, '-' and '.', so nothing needs quoting.
        response.set_header("Content-Disposition",
                            "attachment; filename=\"" + reply.attachment + "\"");
    }
    response.set_content(reply.body, reply.contentType.c_str());
}

void GuardedRoutes::get(const std::string& pattern, httplib::Server::Handler handler) {
    // False tells the guard that the request changes nothing; post passes true.
    server_.Get(pattern, guarded(std::move(handler), false));
    refuseOtherMethods(pattern, true);
}

void GuardedRoutes::post(const std::string& pattern, httplib::Server::Handler handler) {
    server_.Post(pattern, guarded(std::move(handler), true));
    refuseOtherMethods(pattern, false);
}

httplib::Server::Handler GuardedRoutes::guarded(httplib::Server::Handler handler,
                                                bool changes) const {
    // The routes outlive this installer; the guard is the server's own.
    return [&guard = guard_, handler = std::move(handler), changes](const httplib::Request& request,
                                                                    httplib::Response& response) {
        // A refusal is sent in the handler's place, so a handler runs only for requests the guard
        // let through.
        if (const auto refused = guard.refusal(request, changes)) {
            sendReply(response, *refused);
            return;
        }
        handler(request, response);
    };
}

void GuardedRoutes::refuseOtherMethods(const std::string& pattern, bool allowGet) {
    const std::string allow = allowGet ? "GET, HEAD" : "POST";
    // The 405 answer is guarded too, so a request the guard refuses gets the guard's reply and
    // does not learn which methods the route takes.
    const auto refuse = guarded(
        [allow](const httplib::Request& request, httplib::Response& response) {
            sendReply(response, ApiReply::error(405, request.method + " is not answered at " +
                                                         request.path + "; it takes " + allow));
            response.set_header("Allow", allow);
        },
        false);
    // Only the opposite method is refused here, since the pattern's own was registered by the
    // caller. HEAD needs no route: the library answers it through the GET handler.
    if (allowGet) {
        server_.Post(pattern, refuse);
    } else {
        server_.Get(pattern, refuse);
    }
    server_.Put(pattern, refuse);
    server_.Patch(pattern, refuse);
    server_.Delete(pattern, refuse);
    server_.Options(pattern, refuse);
}

}  // namespace simulator::web
