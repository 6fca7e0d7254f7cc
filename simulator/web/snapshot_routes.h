#pragma once
// The web API's routes for snapshots of the whole simulation by name (snapshot_store.h):
//   GET  /api/snapshots         {"snapshots": [{"name", "saved"}...]} ("saved" in UTC, ISO 8601)
//   POST /api/snapshots/save    {"name": N, "overwrite": B}: a taken name only with overwrite,
//                               else 409
//   POST /api/snapshots/load    {"name": N}: read into a fresh simulation first, which then takes
//                               the running one's place; one that cannot be read is refused, 422,
//                               and the running simulation goes on untouched
//   POST /api/snapshots/delete  {"name": N}
// A bad name is refused, 400, saying which characters a name may have; a missing one is 404.
// Without a state folder (--no-save) the list is empty and says why, and save, load and delete
// answer 409.
namespace simulator::web {

class GuardedRoutes;
class SimDriver;

class SnapshotRoutes {
public:
    static void install(GuardedRoutes& routes, SimDriver& driver);
};

}  // namespace simulator::web
