#pragma once
// What a handler of the web API gets: the parts its route's pattern captured (a machine's
// name, a key's index, ...) and the body, already parsed. Handlers run on the driver's loop.
#include <string>
#include <string_view>
#include <vector>

#include "sim/machines/simulation.h"
#include "simulator/web/api_reply.h"
#include "simulator/web/request_body.h"

namespace simulator::web {

struct ApiRequest {
    std::vector<std::string> path;
    RequestBody body;
};

using ApiHandler = ApiReply (*)(sim::machines::Simulation& simulation, const ApiRequest& request);

// The machine a path names ("handheld" or "pc"), or null.
inline sim::machines::Machine* machineNamed(sim::machines::Simulation& simulation,
                                            std::string_view name) {
    if (name == "handheld") {
        return &simulation.handheld();
    }
    if (name == "pc") {
        return &simulation.pc();
    }
    return nullptr;
}

inline ApiReply noSuchMachine(std::string_view name) {
    return ApiReply::error(404, "no machine \"" + std::string(name) + "\" (handheld or pc)");
}

}  // namespace simulator::web
