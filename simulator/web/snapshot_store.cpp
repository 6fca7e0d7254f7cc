/*
 * Keeps named snapshots as folders under root_, each handled by a StateFolder of its own, which
 * does the actual writing and reading. A name is checked before it is joined to root_, and
 * failures of the host or of StateFolder are turned into a SnapshotProblem whose fault tells the
 * caller what kind it was. The store holds no state but root_, so every call looks at the disk
 * afresh. Save, load and remove all change or may change the folders, so they must not overlap on
 * one name.
 */
#include "simulator/web/snapshot_store.h"

#include <algorithm>
#include <system_error>

#include "simulator/web/durable_folder.h"
#include "simulator/web/state_folder.h"

namespace simulator::web {

namespace {

// The file a state's save writes last: its time is the time of the save.
constexpr char kWrittenLast[] = "devices.json";
// A snapshot on its way out; the suffix is no name's, so nothing lists or loads it.
constexpr char kRemovingSuffix[] = "#removing";

SnapshotProblem problem(SnapshotFault fault, std::string text) {
    return {fault, std::move(text)};
}

std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// Plain ranges keep the set independent of the locale; the bytes of a letter outside ASCII, as in
// UTF-8, all fall outside it.
bool allowedCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == ' ' || c == '-' || c == '_' || c == '.';
}

std::optional<std::chrono::system_clock::time_point> savedAt(const std::filesystem::path& folder) {
    // The backup's time counts only when current/ has no such file, for instance after a load has
    // set an unreadable current/ aside.
    for (const char* state : {StateFolder::kCurrent, StateFolder::kBackup}) {
        std::error_code failure;
        const auto written = std::filesystem::last_write_time(folder / state / kWrittenLast, failure);
        if (!failure) {
            return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                std::chrono::file_clock::to_sys(written));
        }
    }
    return std::nullopt;
}

std::string joined(const std::vector<std::string>& notes) {
    std::string text;
    for (const std::string& note : notes) {
        text += (text.empty() ? "" : "; ") + note;
    }
    return text;
}

}  // namespace

SnapshotResult<void> SnapshotStore::checkName(std::string_view name) {
    // "run 1.2" passes; "a/b" fails on the slash, and ".." fails although both its characters are
    // allowed.
    const bool fits = !name.empty() && name.size() <= kLongestName && name != "." &&
                      name != ".." && std::all_of(name.begin(), name.end(), allowedCharacter);
    if (fits) {
        return {};
    }
    return host::fail(problem(
        SnapshotFault::BadName,
        "a snapshot's name is 1 to " + std::to_string(kLongestName) +
            " characters, each a letter (A to Z, a to z), a digit, a blank, '-', '_' or '.', "
            "and not \".\" or \"..\""));
}

SnapshotResult<std::vector<SnapshotStore::Entry>> SnapshotStore::list() const {
    std::vector<Entry> entries;
    std::error_code failure;
    // The folder is made by the first save, so a missing one means an empty list and not a
    // failure.
    if (!std::filesystem::exists(root_, failure)) {
        return entries;
    }
    // The error_code forms throw nothing: a failed open or increment ends the loop, and the check
    // after it tells that from a normal end.
    for (auto it = std::filesystem::directory_iterator(root_, failure);
         !failure && it != std::filesystem::directory_iterator(); it.increment(failure)) {
        std::string name = it->path().filename().string();
        std::error_code notFolder;
        // Skips stray files and a folder left by a removal cut short, whose '#' no name may have.
        if (!checkName(name) || !it->is_directory(notFolder)) {
            continue;
        }
        entries.push_back({std::move(name), savedAt(it->path())});
    }
    if (failure) {
        return host::fail(
            problem(SnapshotFault::Failed, "cannot read " + root_.string() + ": " + failure.message()));
    }
    // The directory's own order is unspecified. Names compare by character code, so "B" comes
    // before "a".
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

SnapshotResult<std::filesystem::path> SnapshotStore::existing(std::string_view name) const {
    if (auto checked = checkName(name); !checked) {
        return checked.failure();
    }
    const std::filesystem::path folder = root_ / std::string(name);
    std::error_code failure;
    if (!std::filesystem::is_directory(folder, failure)) {
        return host::fail(problem(SnapshotFault::Missing, "no snapshot is named " + quoted(name)));
    }
    return folder;
}

SnapshotResult<void> SnapshotStore::save(sim::machines::Simulation& simulation,
                                         std::string_view name, bool overwrite) const {
    if (auto checked = checkName(name); !checked) {
        return checked;
    }
    const StateFolder snapshot(root_ / std::string(name));
    std::error_code failure;
    // An exists() that fails counts as not there; prepare() then meets the same path and reports
    // what it finds.
    if (std::filesystem::exists(snapshot.root(), failure) && !overwrite) {
        return host::fail(problem(SnapshotFault::Exists,
                                  "a snapshot named " + quoted(name) +
                                      " exists; save with overwrite to replace it"));
    }
    // prepare() makes snapshots/ as well, the first time.
    if (auto prepared = snapshot.prepare(); !prepared) {
        return host::fail(problem(SnapshotFault::Failed, prepared.error()));
    }
    if (auto saved = snapshot.save(simulation); !saved) {
        return host::fail(problem(SnapshotFault::Failed, saved.error()));
    }
    return {};
}

SnapshotResult<SnapshotStore::Loaded> SnapshotStore::load(std::string_view name) const {
    const SnapshotResult<std::filesystem::path> folder = existing(name);
    if (!folder) {
        return folder.failure();
    }
    // Loading can change the disk: StateFolder renames a state it cannot read. A snapshot whose
    // only state is bad gives that note the first time, and "it holds no saved state" the next.
    host::Result<StateFolder::Loaded> read = StateFolder(*folder).load();
    if (!read) {
        return host::fail(problem(SnapshotFault::Unreadable,
                                  "the snapshot " + quoted(name) + " cannot be read: " + read.error()));
    }
    // A successful read can still bring no simulation. It is refused here, which keeps the promise
    // that Loaded never holds null.
    if (read->simulation == nullptr) {
        return host::fail(problem(
            SnapshotFault::Unreadable,
            "the snapshot " + quoted(name) + " cannot be read: " +
                (read->notes.empty() ? "it holds no saved state" : joined(read->notes))));
    }
    return Loaded{std::move(read->simulation), std::move(read->notes)};
}

SnapshotResult<void> SnapshotStore::remove(std::string_view name) const {
    const SnapshotResult<std::filesystem::path> folder = existing(name);
    if (!folder) {
        return folder.failure();
    }
    // Out of the list in one step first, so a removal cut short leaves no half snapshot to load.
    const std::filesystem::path removing = root_ / (std::string(name) + kRemovingSuffix);
    std::error_code failure;
    // Clears what an earlier removal of this name left, since a rename onto a folder that is not
    // empty fails. remove_all() takes a missing path as success.
    std::filesystem::remove_all(removing, failure);
    if (!failure) {
        std::filesystem::rename(*folder, removing, failure);
    }
    if (!failure) {
        std::filesystem::remove_all(removing, failure);
    }
    if (failure) {
        return host::fail(problem(SnapshotFault::Failed, "cannot remove the snapshot " +
                                                             quoted(name) + ": " + failure.message()));
    }
    // The rename and the removal changed entries of root_, so that folder is synced before success
    // is reported.
    if (auto synced = syncFolder(root_); !synced) {
        return host::fail(problem(SnapshotFault::Failed, synced.error()));
    }
    return {};
}

}  // namespace simulator::web
