// The web API's request bodies come from any page or script on the machine: whatever a body
// holds, the server must refuse it with a 4xx JSON error naming what is wrong, or carry it out,
// and never fault.
//
// An input is a route byte (which of the input routes, with the parts of its path) and the
// body. The body goes through the same parse and size check as the server's, then to the
// route's handler on a fresh simulation.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "kit/kit_simulation.h"
#include "simulator/web/api_request.h"
#include "simulator/web/input_handlers.h"
#include "simulator/web/request_body.h"

namespace {

using simulator::web::ApiHandler;
using simulator::web::ApiReply;
using simulator::web::ApiRequest;

struct Route {
    ApiHandler handler;
    const char* first;   // the path's first part, or null
    const char* second;  // its second, or null
};

// Every input route, with paths a person might send, good and bad.
constexpr Route kRoutes[] = {
    {&simulator::web::postKey, "0", "press"},
    {&simulator::web::postKey, "3", "hold"},
    {&simulator::web::postKey, "1", "down"},
    {&simulator::web::postKey, "2", "up"},
    {&simulator::web::postKey, "999", "press"},
    {&simulator::web::postBarcode, nullptr, nullptr},
    {&simulator::web::postOperator, "handheld", nullptr},
    {&simulator::web::postOperator, "pc", nullptr},
    {&simulator::web::postOperator, "phone", nullptr},
    {&simulator::web::postRotate, "handheld", nullptr},
    {&simulator::web::postRotate, "pc", nullptr},
    {&simulator::web::postCard, nullptr, nullptr},
    {&simulator::web::postPod, nullptr, nullptr},
    {&simulator::web::postCradle, nullptr, nullptr},
    {&simulator::web::postDesktop, nullptr, nullptr},
};
constexpr std::size_t kRouteCount = sizeof kRoutes / sizeof kRoutes[0];

void checkError(const ApiReply& reply) {
    const auto json = nlohmann::json::parse(reply.body, nullptr, false);
    if (reply.status < 400 || reply.status > 599 || !json.is_object() || !json.contains("error") ||
        !json["error"].is_string() || json["error"].get<std::string>().empty()) {
        std::abort();  // every refusal is a JSON error that says why
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const Route& route = kRoutes[data[0] % kRouteCount];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    ApiRequest request;
    for (const char* part : {route.first, route.second}) {
        if (part != nullptr) {
            request.path.emplace_back(part);
        }
    }
    if (const auto parsed = request.body.parse(body); !parsed) {
        const std::string& error = parsed.error();
        if (error.empty() || (body.size() > simulator::web::RequestBody::kMaxBytes) !=
                                 (error.find("larger") != std::string::npos)) {
            std::abort();
        }
        return 0;
    }
    kit::KitSimulation simulation;
    const ApiReply reply = route.handler(simulation, request);
    if (reply.status != 200) {
        checkError(reply);
    } else if (reply.contentType == "application/json" &&
               nlohmann::json::parse(reply.body, nullptr, false).is_discarded()) {
        std::abort();
    }
    // Whatever the handler started runs to its end without a fault.
    simulation.runFor(sim::kernel::seconds(5));
    if (!simulation.scheduler().crashes().empty()) {
        std::abort();
    }
    return 0;
}
