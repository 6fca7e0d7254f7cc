#pragma once
// The web API's routes: each pattern with its method and handler. A request's body is parsed
// and checked for size on the server's thread; the handler then runs on the driver's loop, and
// the answer goes back when it is done. Unknown paths and failures answer with JSON errors.
// The snapshots' routes are installed with them (snapshot_routes.h).
namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace simulator::web {

class GuardedRoutes;
class SimDriver;
struct ApiRequest;

// The request's captured path parts and its body, parsed; false when the body is refused, and
// the refusal is then the response (413 for a body over the limit, else 400).
bool readApiRequest(const httplib::Request& request, ApiRequest& api, httplib::Response& response);

class ApiRoutes {
public:
    static void install(GuardedRoutes& routes, SimDriver& driver);
};

}  // namespace simulator::web
