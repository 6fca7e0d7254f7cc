/*
 * Keeps a simulation's state in a root folder so that an interrupted save can be recovered from.
 * save() builds the new state in saving/ and moves it into place by a swap or by renames, keeping
 * the old one as backup/; load() tries current/, backup/ and the first layout in that order and
 * sets aside what it cannot read. The two depend on each other: each point where a save can stop
 * must leave folders that load() understands. prepare() comes first, since it creates the root
 * that save() writes in.
 */
#include "simulator/web/state_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <system_error>

#include "sim/fs/unique_fd.h"
#include "simulator/web/durable_folder.h"
#include "simulator/web/simulation_state.h"

namespace simulator::web {

namespace {

using host::Result;
using sim::machines::Simulation;
using Step = std::function<Result<void>()>;

constexpr char kProbe[] = ".write-check";

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

Result<void> moveFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code failure;
    std::filesystem::rename(from, to, failure);
    if (failure) {
        return host::fail("cannot rename " + from.string() + " to " + to.string() + ": " +
                          failure.message());
    }
    return {};
}

// A folder that is not there counts as removed, so save() can call this without looking first.
Result<void> removeAll(const std::filesystem::path& folder) {
    std::error_code failure;
    std::filesystem::remove_all(folder, failure);
    if (failure) {
        return host::fail("cannot remove " + folder.string() + ": " + failure.message());
    }
    return {};
}

// A path that cannot be examined counts as absent.
bool present(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// Each step in turn, until one fails.
Result<void> inTurn(std::initializer_list<Step> steps) {
    for (const Step& step : steps) {
        if (auto done = step(); !done) {
            return done;
        }
    }
    return {};
}

}  // namespace

std::filesystem::path StateFolder::defaultRoot() {
    // An empty variable counts as unset; used as it is, it would give a path relative to the
    // working directory.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state != '\0') {
        return std::filesystem::path(state) / "talvik-sim";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "state" / "talvik-sim";
    }
    return {};
}

Result<void> StateFolder::prepare() const {
    std::error_code failure;
    std::filesystem::create_directories(root_, failure);
    if (failure) {
        return host::fail("cannot create " + root_.string() + ": " + failure.message());
    }
    const std::filesystem::path probe = root_ / kProbe;
    {
        const sim::fs::UniqueFd fd(
            ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        // The fsync brings out errors that a write into the cache alone may not show, such as a
        // full disk on some file systems.
        if (!fd.valid() || ::write(fd.get(), "\n", 1) != 1 || ::fsync(fd.get()) != 0) {
            // Taken before unlink(), which may change errno.
            const std::string reason = std::strerror(errno);
            ::unlink(probe.c_str());
            return host::fail("cannot write in " + root_.string() + ": " + reason);
        }
    }
    ::unlink(probe.c_str());
    return {};
}

Result<StateFolder::Loaded> StateFolder::load() const {
    Loaded loaded;
    const std::filesystem::path current = root_ / kCurrent;
    const std::filesystem::path backup = root_ / kBackup;
    const std::filesystem::path first = root_ / kFirstLayout;
    struct Candidate {
        std::filesystem::path folder;
        bool firstLayout;
    };
    const Candidate candidates[] = {{current, false}, {backup, false}, {first, true}};
    for (const Candidate& candidate : candidates) {
        if (!present(candidate.folder)) {
            // With neither current/ nor backup/ there is nothing to tell: that is simply a first
            // start, or a folder of the first layout.
            if (candidate.folder == current && present(backup)) {
                loaded.notes.push_back("the saved state " + current.string() +
                                       " is missing (a save was cut short)");
            }
            continue;
        }
        // A new simulation for each try, because a failed read may leave one half restored.
        auto simulation = std::make_unique<kit::KitSimulation>();
        const Result<void> read = candidate.firstLayout
                                      ? readMachineState(candidate.folder, simulation->handheld())
                                      : readSimulationState(candidate.folder, *simulation);
        if (read) {
            loaded.simulation = std::move(simulation);
            loaded.from = candidate.folder;
            return loaded;
        }
        // Moved away so that a later save cannot replace it. If current/ is bad and backup/ good,
        // current/ is missing afterwards; the next save then only renames saving/ to current/ and
        // leaves that good backup alone.
        const Result<std::filesystem::path> aside = setAside(candidate.folder);
        if (!aside) {
            std::string why;
            // The failure carries no Loaded, so the notes gathered so far go into its text.
            for (const std::string& note : loaded.notes) {
                why += note + "; ";
            }
            return host::fail(why + "the saved state " + candidate.folder.string() +
                              " cannot be read (" + read.error() + ") and cannot be set aside (" +
                              aside.error() + ")");
        }
        loaded.notes.push_back("the saved state " + candidate.folder.string() +
                               " cannot be read (" + read.error() + "); it is kept as " +
                               aside->string());
    }
    return loaded;
}

Result<void> StateFolder::save(Simulation& simulation) const {
    const std::filesystem::path saving = root_ / kSaving;
    const std::filesystem::path current = root_ / kCurrent;
    const std::filesystem::path backup = root_ / kBackup;
    int step = 0;
    // A test's stand-in for the process being killed between two steps.
    const Step cut = [&]() -> Result<void> {
        // The count is captured by reference, so the copies of `cut` in the lists below share it.
        // With cutAfterStep_ at 2 and a swap done, the first cut passes and the second stops the
        // save before backup/ is removed: current/ is new, saving/ holds the state before and
        // backup/ the older one. The first step is 1, so 0 never matches.
        if (++step != cutAfterStep_) {
            return {};
        }
        return host::fail("cut short after step " + std::to_string(step));
    };
    // What is there is the rest of a save that was cut short.
    if (auto written = inTurn({[&] { return removeAll(saving); },
                               [&] { return writeSimulationState(simulation, saving); },
                               [&] { return syncTree(saving); }});
        !written) {
        // Cleaning up is only tried; the error returned is the one that stopped the write.
        removeAll(saving).ignore();
        return written;
    }
    if (auto stopped = cut(); !stopped) {
        return stopped;
    }
    Result<void> replaced;
    // With no current/ there is nothing to keep, and an existing backup/ stays as the fallback.
    if (!present(current)) {
        replaced = moveFolder(saving, current);
    } else {
        const Result<Swap> swapped = swapFolders(saving, current);
        if (!swapped) {
            return swapped.failure();
        }
        // The old backup/ has to go before a folder is renamed to that name. Until then current/
        // already holds a whole state, so stopping in between loses at most the backup.
        if (*swapped == Swap::Done) {
            // saving/ holds the state before now: it becomes the backup.
            replaced = inTurn({cut, [&] { return removeAll(backup); }, cut,
                               [&] { return moveFolder(saving, backup); }});
        } else {
            // In steps: between them, backup/ holds the state before and current/ is missing.
            replaced = inTurn({[&] { return removeAll(backup); }, cut,
                               [&] { return moveFolder(current, backup); }, cut,
                               [&] { return moveFolder(saving, current); }});
        }
    }
    if (!replaced) {
        return replaced;
    }
    // The renames are entries of root_, so it is synced before the first layout is deleted;
    // otherwise a power cut could lose both the new state and the old one.
    if (auto done = inTurn({cut, [&] { return syncFolder(root_); }}); !done) {
        return done;
    }
    // The first layout's handheld is in current/ now.
    removeAll(root_ / kFirstLayout).ignore();
    removeAll(root_ / (std::string(kFirstLayout) + ".new")).ignore();
    return {};
}

Result<std::filesystem::path> StateFolder::setAside(const std::filesystem::path& folder) const {
    const std::string base = std::string(kCorruptPrefix) + timestamp();
    std::filesystem::path aside = root_ / base;
    // The time has whole seconds only, so a second state set aside within the same second gets
    // "-2", the next "-3".
    for (int n = 2; present(aside); ++n) {
        aside = root_ / (base + "-" + std::to_string(n));
    }
    if (auto moved = moveFolder(folder, aside); !moved) {
        return moved.failure();
    }
    return aside;
}

}  // namespace simulator::web
