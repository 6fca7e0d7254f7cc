#pragma once
// Installs the server's routes, each behind the request guard, and one method per path: a path
// asked for with another method is answered 405 with the Allow header naming the one it takes.
// Refusals and the answers to other methods are JSON errors, and change nothing.
#include <string>

#include <httplib.h>

#include "simulator/web/api_reply.h"

namespace simulator::web {

class RequestGuard;

// An answer as the API sends it: status, body, type, and not to be cached.
void sendReply(httplib::Response& response, const ApiReply& reply);

class GuardedRoutes {
public:
    GuardedRoutes(httplib::Server& server, const RequestGuard& guard)
        : server_(server), guard_(guard) {}

    // A route that only reads; HEAD is answered as GET.
    void get(const std::string& pattern, httplib::Server::Handler handler);
    // A route that changes the simulation: its body must be JSON.
    void post(const std::string& pattern, httplib::Server::Handler handler);

private:
    httplib::Server::Handler guarded(httplib::Server::Handler handler, bool changes) const;
    // Answers every other method at the pattern with 405.
    void refuseOtherMethods(const std::string& pattern, bool allowGet);

    httplib::Server& server_;
    const RequestGuard& guard_;
};

}  // namespace simulator::web
