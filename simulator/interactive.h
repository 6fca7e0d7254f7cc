#pragma once
// The interactive simulator, `talvik-sim` without a command: a handheld and a PC, the handheld
// booted, run paced to the wall clock and served as a web page on 127.0.0.1 until Ctrl-C; the
// handheld is then saved to the state folder, so the next start continues from there.
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "simulator/bridges/bridges.h"

namespace simulator {

struct InteractiveOptions {
    static constexpr int kDefaultPort = 8642;
    int port = kDefaultPort;
    std::filesystem::path stateFolder;  // empty: StateFolder::defaultRoot()
    bool factory = false;               // start from the factory image, not the saved state
    double pace = 1.0;                  // virtual seconds per wall-clock second
    bridges::BridgeOptions bridges;     // servers for programs outside the simulator
};

// The options from the command line's words (after the program's name); nothing, with
// `error` set, for a word it does not know or a bad value.
std::optional<InteractiveOptions> parseInteractiveOptions(std::span<char*> words,
                                                          std::string& error);
// Runs until SIGINT or SIGTERM; 0 after a clean stop, 1 when the server cannot start.
int runInteractive(const InteractiveOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace simulator
