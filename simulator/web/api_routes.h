#pragma once
// The web API's routes: each pattern with its method and handler. A request's body is parsed
// and checked for size on the server's thread; the handler then runs on the driver's loop, and
// the answer goes back when it is done. Unknown paths and failures answer with JSON errors.
namespace simulator::web {

class GuardedRoutes;
class SimDriver;

class ApiRoutes {
public:
    static void install(GuardedRoutes& routes, SimDriver& driver);
};

}  // namespace simulator::web
