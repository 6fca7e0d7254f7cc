#pragma once
// The folder the interactive simulator keeps the simulation in between runs, so the next start
// continues where the last one ended (the state itself: simulation_state.h):
//
//   current/          the state saved last
//   backup/           the one saved before it
//   saving/           a save in progress; left over only by a save that was cut short
//   corrupt-<time>/   a state that could not be read, set aside and never overwritten
//
// A save writes the new state into saving/, flushes it to the disk, and then swaps it with
// current/ in one step, so current/ always holds a whole state; the state it replaced becomes
// backup/. Loading takes current/, or backup/ when current/ is missing or cannot be read.
// The first layout kept the handheld alone in handheld/; it is read when nothing newer is
// there, and removed once a save has taken its place.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/result.h"
#include "kit/kit_simulation.h"

namespace simulator::web {

class StateFolder {
public:
    static constexpr char kCurrent[] = "current";
    static constexpr char kBackup[] = "backup";
    static constexpr char kSaving[] = "saving";
    static constexpr char kCorruptPrefix[] = "corrupt-";
    static constexpr char kFirstLayout[] = "handheld";

    explicit StateFolder(std::filesystem::path root) : root_(std::move(root)) {}

    // $XDG_STATE_HOME/talvik-sim, else ~/.local/state/talvik-sim; empty when neither is known.
    static std::filesystem::path defaultRoot();

    const std::filesystem::path& root() const { return root_; }

    // Creates the folder when it is missing and proves that it can be written in (a file
    // made, flushed and removed); a failure says why not.
    host::Result<void> prepare() const;

    struct Loaded {
        // Null when nothing readable is saved: the caller starts from the factory.
        std::unique_ptr<kit::KitSimulation> simulation;
        std::filesystem::path from;  // the folder it came from
        // What happened on the way, a sentence each: a state missing or set aside.
        std::vector<std::string> notes;
    };
    // The simulation as saved last, its state read into the kit fresh from the factory.
    // A state that cannot be read is moved aside to corrupt-<time>/. A failure when such a
    // state cannot be set aside either: a save would then replace it, so the caller must not
    // save.
    host::Result<Loaded> load() const;

    // Saves the simulation as current/, the state before it kept as backup/. On a failure
    // current/ holds what it held before.
    host::Result<void> save(sim::machines::Simulation& simulation) const;

    // For tests: the next saves stop after that many of their steps (0: never), leaving the
    // folder as a kill there would.
    void cutShortAfter(int steps) { cutAfterStep_ = steps; }

private:
    // Moves a state that cannot be read out of the way; the name it got.
    host::Result<std::filesystem::path> setAside(const std::filesystem::path& folder) const;

    std::filesystem::path root_;
    int cutAfterStep_ = 0;
};

}  // namespace simulator::web
