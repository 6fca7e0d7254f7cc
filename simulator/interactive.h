#pragma once
// The interactive simulator, `talvik-sim` without a command: a handheld and a PC, the handheld
// booted, run paced to the wall clock and served as a web page on 127.0.0.1 until Ctrl-C (or
// SIGTERM, or the terminal closing); the whole simulation is then saved to the state folder,
// so the next start continues from there.
#include <filesystem>
#include <ostream>
#include <span>
#include <string>

#include "host/result.h"
#include "simulator/bridges/bridges.h"

namespace simulator {

struct InteractiveOptions {
    static constexpr int kDefaultPort = 8642;
    int port = kDefaultPort;
    std::filesystem::path stateFolder;  // empty: StateFolder::defaultRoot()
    bool factory = false;               // start from the factory image, not the saved state
    bool save = true;                   // save the state at the end (--no-save: never)
    double pace = 1.0;                  // virtual seconds per wall-clock second
    bridges::BridgeOptions bridges;     // servers for programs outside the simulator
};

// The options from the command line's words (after the program's name); a failure names a
// word it does not know, a missing or a bad value.
host::Result<InteractiveOptions> parseInteractiveOptions(std::span<char*> words);
// Runs until SIGINT, SIGTERM or SIGHUP; 0 after a clean stop, 1 when it cannot start (the port
// is taken, the state folder cannot be written) or the state could not be saved.
int runInteractive(const InteractiveOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace simulator
