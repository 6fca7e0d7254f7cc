// talvik-sim: runs the virtual handheld and PC.
#include <iostream>
#include <string_view>

#include "simulator/demo.h"

namespace {

void usage(std::ostream& out) {
    out << "usage: talvik-sim COMMAND\n"
           "  demo     build a handheld and a PC, boot them and report what they hold\n"
           "  help     this text\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "demo";
    if (command == "demo") {
        return simulator::runDemo(std::cout);
    }
    if (command == "help" || command == "--help" || command == "-h") {
        usage(std::cout);
        return 0;
    }
    std::cerr << "talvik-sim: unknown command \"" << command << "\"\n";
    usage(std::cerr);
    return 2;
}
