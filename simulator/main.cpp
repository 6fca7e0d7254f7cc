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

// Takes the stream as a parameter because the same text is a result on standard output when help
// is asked for, but part of an error on standard error when refuse() prints it. The lines from
// bridgeUsage() land between the simulator's own options and its commands.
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
        << "  demo         boot a handheld, scan three barcodes and a no-read, open the setup\n"
           "               sheet, stage an update from the PC; the screens (PNG and JSON)\n"
           "               are saved in the current folder\n"
           "  script FILE  run the scenario script FILE headless and print its transcript;\n"
           "               files it saves go to the current folder\n"
           "  help         this text\n";
}

// A command line it cannot run: why, then the usage; exit code 2.
int refuse(const std::string& why) {
    std::cerr << "talvik-sim: " << why << "\n";
    usage(std::cerr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    // No word, or a first word that begins with two dashes, means the interactive simulator:
    // `talvik-sim --port 0` has options but no command. `--help` is the exception, kept out here
    // so that it reaches the help branch below; `-h` has a single dash and gets there without one.
    if (command.empty() || (command.starts_with("--") && command != "--help")) {
        const auto options = simulator::parseInteractiveOptions(
            std::span<char*>(argv + 1, static_cast<std::size_t>(argc - 1)));
        if (!options) {
            return refuse(options.error());
        }
        return simulator::runInteractive(*options, std::cout, std::cerr);
    }
    if (command == "demo") {
        // argc counts the program's own name, so a bare `talvik-sim demo` has 2 and one extra word
        // makes 3.
        if (argc > 2) {
            return refuse("demo takes nothing after it");
        }
        return simulator::runDemo(std::cout, std::cerr);
    }
    if (command == "script") {
        // The program name, `script` and FILE make 3. With fewer there would be no argv[2] to run
        // below.
        if (argc != 3) {
            return refuse("script takes one FILE, the scenario script to run");
        }
        simulator::ScenarioRunner runner(std::cout, std::cerr, std::filesystem::current_path());
        return runner.runFile(argv[2]);
    }
    if (command == "help" || command == "--help" || command == "-h") {
        usage(std::cout);
        return 0;
    }
    return refuse("unknown command " + std::string(command));
}
