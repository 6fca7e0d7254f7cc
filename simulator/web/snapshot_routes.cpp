/*
 * Serves the web API for named snapshots. One lambda in install() wraps each handler of the route
 * table: it reads the request, turns away a route that needs the state folder when there is none,
 * and sends the handler's reply. Save, load and delete check the name, then have the store do its
 * work on the driver's loop through driver.call(), which fills a local optional; the list reads
 * the store directly. A SnapshotProblem becomes an HTTP error in refused().
 */
#include "simulator/web/snapshot_routes.h"

#include <httplib.h>

#include <ctime>
#include <optional>
#include <string>

#include "simulator/web/api_request.h"
#include "simulator/web/api_routes.h"
#include "simulator/web/guarded_routes.h"
#include "simulator/web/sim_driver.h"
#include "simulator/web/snapshot_store.h"

namespace simulator::web {

namespace {

using nlohmann::ordered_json;

constexpr char kNoStateFolder[] =
    "there is no state folder to keep snapshots in: the simulator runs with --no-save";

// There is no default case, so a compiler can warn when a new fault is left out. Failed breaks out
// of the switch to the 500 below.
int statusOf(SnapshotFault fault) {
    switch (fault) {
        case SnapshotFault::BadName:
            return 400;
        case SnapshotFault::Exists:
            return 409;
        case SnapshotFault::Missing:
            return 404;
        case SnapshotFault::Unreadable:
            return 422;
        case SnapshotFault::Failed:
            break;
    }
    return 500;
}

ApiReply refused(const SnapshotProblem& problem) {
    return ApiReply::error(statusOf(problem.fault), problem.text);
}

ApiReply stopping() {
    return ApiReply::error(503, "the simulator is stopping");
}

// A snapshot without a time gives JSON null. Otherwise the time is written in whole seconds: the
// epoch itself gives 1970-01-01T00:00:00Z, 20 characters, which fits the buffer with its closing
// null.
ordered_json utcText(const std::optional<std::chrono::system_clock::time_point>& when) {
    if (!when) {
        return nullptr;
    }
    const std::time_t seconds = std::chrono::system_clock::to_time_t(*when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The name the body gives, checked; the refusal when it gives none that can be one.
std::optional<ApiReply> readName(const ApiRequest& api, std::string& name) {
    // The refusal is the return value and the name goes out by reference, so a caller may go on
    // only when nothing is returned.
    const auto field = api.body.readString("name", RequestBody::kMaxBytes, true);
    if (!field) {
        return ApiReply::error(400, field.error());
    }
    name = **field;
    // The store checks the name again, but checking here refuses a bad one without a trip to the
    // driver's loop.
    if (const auto checked = SnapshotStore::checkName(name); !checked) {
        return refused(checked.error());
    }
    return std::nullopt;
}

ApiReply list(SimDriver& driver, const ApiRequest&) {
    const SnapshotStore* store = driver.snapshots();
    // This handler must deal with a null store itself, since its row in the table does not ask for
    // the state folder.
    if (store == nullptr) {
        return ApiReply::json({{"snapshots", ordered_json::array()}, {"unavailable", kNoStateFolder}});
    }
    const auto entries = store->list();
    if (!entries) {
        return refused(entries.error());
    }
    ordered_json snapshots = ordered_json::array();
    for (const SnapshotStore::Entry& entry : *entries) {
        snapshots.push_back({{"name", entry.name}, {"saved", utcText(entry.saved)}});
    }
    return ApiReply::json({{"snapshots", snapshots}});
}

ApiReply save(SimDriver& driver, const ApiRequest& api) {
    std::string name;
    if (auto bad = readName(api, name)) {
        return *bad;
    }
    const auto overwrite = api.body.readBool("overwrite", false);
    if (!overwrite) {
        return ApiReply::error(400, overwrite.error());
    }
    // Stays empty until the lambda has run, so it may be dereferenced only after call() has
    // returned true.
    std::optional<SnapshotResult<void>> saved;
    // The simulation is read where it runs, between two slices.
    if (!driver.call([&] {
            saved = driver.snapshots()->save(driver.simulation(), name, overwrite->value_or(false));
        })) {
        return stopping();
    }
    if (!*saved) {
        return refused(saved->error());
    }
    return ApiReply::json({{"saved", name}});
}

ApiReply load(SimDriver& driver, const ApiRequest& api) {
    std::string name;
    if (auto bad = readName(api, name)) {
        return *bad;
    }
    // Asked before the load, so that no snapshot is read when the running simulation may not be
    // replaced. replace() can still refuse afterwards, and its answer is checked too.
    if (const auto allowed = driver.replaceable(); !allowed) {
        return ApiReply::error(409, allowed.error());
    }
    std::optional<SnapshotResult<SnapshotStore::Loaded>> loaded;
    // Made on the driver's loop, where it is to run.
    if (!driver.call([&] { loaded = driver.snapshots()->load(name); })) {
        return stopping();
    }
    if (!*loaded) {
        return refused(loaded->error());
    }
    const std::vector<std::string> notes = std::move((*loaded)->notes);
    if (const auto replaced = driver.replace(std::move((*loaded)->simulation)); !replaced) {
        return ApiReply::error(409, replaced.error());
    }
    return ApiReply::json({{"loaded", name}, {"notes", notes}});
}

ApiReply remove(SimDriver& driver, const ApiRequest& api) {
    std::string name;
    if (auto bad = readName(api, name)) {
        return *bad;
    }
    std::optional<SnapshotResult<void>> removed;
    // In turn with the saves and loads, which run there.
    if (!driver.call([&] { removed = driver.snapshots()->remove(name); })) {
        return stopping();
    }
    if (!*removed) {
        return refused(removed->error());
    }
    return ApiReply::json({{"deleted", name}});
}

using Handler = ApiReply (*)(SimDriver& driver, const ApiRequest& api);

struct Route {
    const char* pattern;
    Handler handler;
    bool changes;  // needs the state folder
};

constexpr Route kRoutes[] = {
    {"/api/snapshots", &list, false},
    {"/api/snapshots/save", &save, true},
    {"/api/snapshots/load", &load, true},
    {"/api/snapshots/delete", &remove, true},
};

}  // namespace

void SnapshotRoutes::install(GuardedRoutes& routes, SimDriver& driver) {
    for (const Route& route : kRoutes) {
        // The driver is captured by reference and must outlive the routes; the table row is
        // copied.
        auto serve = [&driver, route](const httplib::Request& request,
                                      httplib::Response& response) {
            ApiRequest api;
            if (!readApiRequest(request, api, response)) {
                return;
            }
            // Save, load and delete use driver.snapshots() without a null check and rely on this
            // one, so a new handler that does the same needs `changes` set. The flag also makes
            // the route a POST.
            if (route.changes && driver.snapshots() == nullptr) {
                sendReply(response, ApiReply::error(409, kNoStateFolder));
                return;
            }
            sendReply(response, route.handler(driver, api));
        };
        if (route.changes) {
            routes.post(route.pattern, serve);
        } else {
            routes.get(route.pattern, serve);
        }
    }
}

}  // namespace simulator::web
