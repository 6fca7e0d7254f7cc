#pragma once
// Whole snapshots of the simulation kept by name beside the state folder: each one a state
// folder of its own (state_folder.h), so it is written with the same atomic save and keeps the
// state it replaced as its backup:
//
//   <state>/snapshots/<name>/current/, backup/, ...
//
// A name comes from outside (the page, curl) and becomes a folder's name, so only a plain set
// of characters is taken: letters, digits, blank, '-', '_' and '.', not "." or "..", at most
// kLongestName of them; no separator, so no name reaches outside snapshots/.
//
// Saving reads the running simulation and must be done where it runs (the driver's loop);
// loading builds a fresh simulation, which the caller puts in place of the running one.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/result.h"
#include "kit/kit_simulation.h"

namespace simulator::web {

// Why a snapshot could not be had, each answered its own way.
enum class SnapshotFault {
    BadName,     // the name has characters outside the set, or is empty or too long
    Exists,      // a save under a name that is taken, without leave to overwrite it
    Missing,     // no snapshot by that name
    Unreadable,  // the snapshot holds no state that can be read
    Failed,      // the host refused to read or write
};

struct SnapshotProblem {
    SnapshotFault fault;
    std::string text;
};

template <class T>
using SnapshotResult = host::Result<T, SnapshotProblem>;

class SnapshotStore {
public:
    static constexpr char kFolder[] = "snapshots";
    static constexpr std::size_t kLongestName = 64;

    // The snapshots of the state folder `stateRoot`.
    explicit SnapshotStore(const std::filesystem::path& stateRoot) : root_(stateRoot / kFolder) {}

    const std::filesystem::path& root() const { return root_; }

    // A failure, saying which characters a name may have, for a name that cannot be one.
    static SnapshotResult<void> checkName(std::string_view name);

    struct Entry {
        std::string name;
        // When its state was saved; nothing when it holds none that looks whole (a save
        // that never got as far, a state set aside as unreadable).
        std::optional<std::chrono::system_clock::time_point> saved;
    };
    // Every snapshot, by name; what is in the folder under no snapshot's name is left out.
    SnapshotResult<std::vector<Entry>> list() const;

    // Saves the simulation under `name`; a name that is taken is saved over only with
    // `overwrite`, and its state before is then kept as its backup.
    SnapshotResult<void> save(sim::machines::Simulation& simulation, std::string_view name,
                              bool overwrite) const;

    struct Loaded {
        std::unique_ptr<kit::KitSimulation> simulation;  // never null
        // What happened on the way, a sentence each (its last save unreadable, its backup
        // taken instead).
        std::vector<std::string> notes;
    };
    // The snapshot read into a simulation fresh from the factory, not yet booted.
    SnapshotResult<Loaded> load(std::string_view name) const;

    // Removes the snapshot whole.
    SnapshotResult<void> remove(std::string_view name) const;

private:
    SnapshotResult<std::filesystem::path> existing(std::string_view name) const;

    std::filesystem::path root_;
};

}  // namespace simulator::web
