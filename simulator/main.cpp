// talvik-sim: runs the virtual handheld and PC.
#include <filesystem>
#include <iostream>
#include <string_view>

#include "simulator/demo.h"
#include "simulator/scenario/scenario_runner.h"

namespace {

void usage(std::ostream& out) {
    out << "usage: talvik-sim COMMAND\n"
           "  demo         boot a handheld, scan three barcodes and a no-read, show the text\n"
           "  script FILE  run the scenario script FILE headless and print its transcript;\n"
           "               files it saves go to the current folder\n"
           "  help         this text\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "demo";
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
