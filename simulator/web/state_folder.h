#pragma once
// The folder the interactive simulator keeps the handheld in between runs: its registry
// ("registry.txt") and its files ("files/", the handheld's folders as host folders), so the
// next start continues where the last one ended, as the device does after a reset. The memory
// card is not part of it: it is the card's own, and comes out of the device as it is.
#include <filesystem>
#include <string>

#include "sim/machines/machine.h"

namespace simulator::web {

class StateFolder {
public:
    explicit StateFolder(std::filesystem::path root) : root_(std::move(root)) {}

    // $XDG_STATE_HOME/talvik-sim, else ~/.local/state/talvik-sim; empty when neither is known.
    static std::filesystem::path defaultRoot();

    const std::filesystem::path& root() const { return root_; }
    // Whether a saved handheld is there.
    bool holdsState() const;
    // Replaces the handheld's registry and files by the saved ones. False with `error` set
    // when the saved state cannot be read; the handheld may then be half restored, and the
    // caller starts over from the factory.
    bool load(sim::machines::Machine& handheld, std::string& error) const;
    // Saves the handheld's registry and files, replacing what was saved before only once the
    // whole new state is written.
    bool save(sim::machines::Machine& handheld, std::string& error) const;

private:
    std::filesystem::path root_;
};

}  // namespace simulator::web
