/*
 * Turns a table of patterns into server routes that share one path: collect the captured parts,
 * parse the body, run the handler on the driver's loop, send its reply. Parsing comes first, so a
 * refused body costs the loop nothing and its handler does not run. Handlers touch the simulation
 * only inside driver.call(). The driver is captured by reference and must outlive the installed
 * routes.
 */
#include "simulator/web/api_routes.h"

#include <httplib.h>

#include "simulator/web/guarded_routes.h"
#include "simulator/web/input_handlers.h"
#include "simulator/web/reading_handlers.h"
#include "simulator/web/sim_driver.h"
#include "simulator/web/snapshot_routes.h"

namespace simulator::web {

namespace {

enum class Method { Get, Post };

struct Route {
    Method method;
    const char* pattern;
    ApiHandler handler;
};

// Each group in parentheses becomes one entry of ApiRequest::path, in order, so a handler depends
// on its pattern's groups: /api/handheld/keys/12/press gives {"12", "press"}. The digit counts
// bound the numbers; 18 digits still fit a signed 64-bit integer.
constexpr Route kRoutes[] = {
    {Method::Get, R"(/api/machines/([a-z]+)/snapshot)", &getSnapshot},
    {Method::Get, R"(/api/machines/([a-z]+)/screen\.png)", &getScreenPng},
    {Method::Get, R"(/api/machines/([a-z]+)/frame/(\d{1,18}))", &getFrame},
    {Method::Get, R"(/api/machines/([a-z]+)/debug)", &getDebug},
    {Method::Get, R"(/api/machines/([a-z]+)/registry)", &getRegistry},
    {Method::Get, R"(/api/machines/([a-z]+)/files)", &getFiles},
    {Method::Get, R"(/api/machines/([a-z]+)/(debug|registry)\.txt)", &getTextFile},
    {Method::Post, R"(/api/machines/([a-z]+)/operator)", &postOperator},
    {Method::Post, R"(/api/machines/([a-z]+)/rotate)", &postRotate},
    {Method::Get, R"(/api/handheld/notes)", &getNotes},
    {Method::Get, R"(/api/handheld/wire)", &getWire},
    {Method::Get, R"(/api/handheld/wire\.txt)", &getWireFile},
    {Method::Get, R"(/api/devices)", &getDevices},
    {Method::Get, R"(/api/code-types)", &getCodeTypes},
    {Method::Post, R"(/api/handheld/keys/(\d{1,3})/(press|down|up|hold))", &postKey},
    {Method::Post, R"(/api/handheld/barcode)", &postBarcode},
    {Method::Post, R"(/api/handheld/card)", &postCard},
    {Method::Post, R"(/api/handheld/pod)", &postPod},
    {Method::Post, R"(/api/handheld/power)", &postPower},
    {Method::Post, R"(/api/handheld/notes/clear)", &postClearNotes},
    {Method::Post, R"(/api/cradle)", &postCradle},
    {Method::Post, R"(/api/pc/desktop)", &postDesktop},
};

}  // namespace

bool readApiRequest(const httplib::Request& request, ApiRequest& api,
                    httplib::Response& response) {
    // Match 0 is the whole path, so the captured parts start at 1. They are appended, so api must
    // come in with an empty path.
    for (std::size_t i = 1; i < request.matches.size(); ++i) {
        api.path.push_back(request.matches[i].str());
    }
    if (const auto parsed = api.body.parse(request.body); !parsed) {
        sendReply(response, ApiReply::error(
                                request.body.size() > RequestBody::kMaxBytes ? 413 : 400, parsed.error()));
        return false;
    }
    return true;
}

void ApiRoutes::install(GuardedRoutes& routes, SimDriver& driver) {
    for (const Route& route : kRoutes) {
        const ApiHandler handler = route.handler;
        auto serve = [&driver, handler](const httplib::Request& request,
                                        httplib::Response& response) {
            ApiRequest api;
            if (!readApiRequest(request, api, response)) {
                return;
            }
            // Stands as the answer if call() returns without having run the handler.
            ApiReply reply = ApiReply::error(503, "the simulator is stopping");
            // The lambda borrows reply and api from this stack frame, so it relies on call() not
            // returning while the handler can still run.
            driver.call([&] { reply = handler(driver.simulation(), api); });
            sendReply(response, reply);
        };
        if (route.method == Method::Get) {
            routes.get(route.pattern, serve);
        } else {
            routes.post(route.pattern, serve);
        }
    }
    SnapshotRoutes::install(routes, driver);
}

}  // namespace simulator::web
