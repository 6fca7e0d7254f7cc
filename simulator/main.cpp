// talvik-sim: runs the virtual handheld and PC.
#include <filesystem>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

#include "simulator/demo.h"
#include "simulator/interactive.h"
#include "simulator/scenario/scenario_runner.h"

namespace {

void usage(std::ostream& out) {
    out << "usage: talvik-sim [OPTIONS] | COMMAND\n"
           "  (no command) the interactive simulator: a handheld and a PC on a web page at\n"
           "               127.0.0.1, until Ctrl-C; both are saved for the next start\n"
           "    --port N     the page's port (default 8642; 0 takes any free one)\n"
           "    --state DIR  where the simulation is kept (default $XDG_STATE_HOME/talvik-sim\n"
           "                 or ~/.local/state/talvik-sim)\n"
           "    --factory    start from the factory image, not from the saved state\n"
           "    --no-save    save nothing at the end (a state folder that cannot be written)\n"
           "    --pace N     virtual time runs N times faster than the wall clock\n"
        << simulator::bridges::bridgeUsage()
        << "  demo         boot a handheld, scan three barcodes and a no-read, show the text\n"
           "  script FILE  run the scenario script FILE headless and print its transcript;\n"
           "               files it saves go to the current folder\n"
           "  help         this text\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command.empty() || (command.starts_with("--") && command != "--help")) {
        const auto options = simulator::parseInteractiveOptions(
            std::span<char*>(argv + 1, static_cast<std::size_t>(argc - 1)));
        if (!options) {
            std::cerr << "talvik-sim: " << options.error() << "\n";
            usage(std::cerr);
            return 2;
        }
        return simulator::runInteractive(*options, std::cout, std::cerr);
    }
    if (command == "demo" && argc <= 2) {
        return simulator::runDemo(std::cout, std::cerr);
    }
    if (command == "script" && argc == 3) {
        simulator::ScenarioRunner runner(std::cout, std::cerr, std::filesystem::current_path());
        return runner.runFile(argv[2]);
    }
    if (command == "help" || command == "--help" || command == "-h") {
        usage(std::cout);
        return 0;
    }
    std::cerr << "talvik-sim: unknown command line\n";
    usage(std::cerr);
    return 2;
}
