#include "simulator/interactive.h"

#include <atomic>
#include <csignal>
#include <memory>
#include <string_view>

#include "kit/factory_image.h"
#include "kit/kit_programs.h"
#include "kit/kit_simulation.h"
#include "simulator/web/event_hub.h"
#include "simulator/web/sim_driver.h"
#include "simulator/web/state_folder.h"
#include "simulator/web/web_server.h"

namespace simulator {

namespace {

constexpr int kLargestPort = 65535;
constexpr double kFastestPace = 1000.0;
// How long Codewick may take to power the engine down and save its settings at the end.
constexpr sim::kernel::Micros kExitAllowance = sim::kernel::millis(10'000);

// The signal handler's only way in: a lock-free flag the driver's loop reads.
std::atomic<simulator::web::SimDriver*> stopTarget{nullptr};

extern "C" void onStopSignal(int) {
    if (web::SimDriver* driver = stopTarget.load()) {
        driver->requestStop();
    }
}

bool parseNumber(std::string_view text, double lowest, double highest, double& value) {
    try {
        std::size_t used = 0;
        value = std::stod(std::string(text), &used);
        return used == text.size() && value >= lowest && value <= highest;
    } catch (...) {
        return false;
    }
}

std::unique_ptr<kit::KitSimulation> buildSimulation(const InteractiveOptions& options,
                                                    const web::StateFolder& state,
                                                    std::ostream& out, std::ostream& errors) {
    auto simulation = std::make_unique<kit::KitSimulation>();
    if (options.factory || !state.holdsState()) {
        out << "talvik-sim: the handheld starts from the factory image\n";
        return simulation;
    }
    std::string error;
    if (state.load(simulation->handheld(), error)) {
        out << "talvik-sim: the handheld continues from " << state.root().string() << "\n";
        return simulation;
    }
    errors << "talvik-sim: the saved handheld cannot be read (" << error
           << "); starting from the factory image\n";
    return std::make_unique<kit::KitSimulation>();
}

}  // namespace

std::optional<InteractiveOptions> parseInteractiveOptions(std::span<char*> words,
                                                          std::string& error) {
    InteractiveOptions options;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        const bool hasValue = i + 1 < words.size();
        double number = 0;
        if (word == "--factory") {
            options.factory = true;
        } else if (word == "--port" && hasValue) {
            if (!parseNumber(words[++i], 0, kLargestPort, number) ||
                number != static_cast<int>(number)) {
                error = "--port takes a port number from 0 to 65535";
                return std::nullopt;
            }
            options.port = static_cast<int>(number);
        } else if (word == "--state" && hasValue) {
            options.stateFolder = words[++i];
        } else if (word == "--pace" && hasValue) {
            if (!parseNumber(words[++i], 1, kFastestPace, number)) {
                error = "--pace takes a number from 1 to 1000";
                return std::nullopt;
            }
            options.pace = number;
        } else {
            error = "unknown option " + std::string(word);
            return std::nullopt;
        }
    }
    return options;
}

int runInteractive(const InteractiveOptions& options, std::ostream& out, std::ostream& errors) {
    const web::StateFolder state(options.stateFolder.empty() ? web::StateFolder::defaultRoot()
                                                             : options.stateFolder);
    auto simulation = buildSimulation(options, state, out, errors);
    if (kit::bootHandheld(simulation->handheld()) == nullptr) {
        errors << "talvik-sim: Codewick does not start: its image is missing or foreign\n";
    }

    web::EventHub events;
    web::SimDriver driver(*simulation, events, {options.pace});
    web::WebServer server;
    std::string error;
    if (!server.bind(options.port, error)) {
        errors << "talvik-sim: " << error << "\n";
        return 1;
    }
    server.serve(driver, events);
    stopTarget = &driver;
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    out << "talvik-sim: the simulator is at " << server.address() << " (Ctrl-C stops it)"
        << std::endl;

    driver.run();

    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    stopTarget = nullptr;
    events.close();
    server.stop();
    out << "talvik-sim: stopping" << std::endl;
    sim::machines::Machine& handheld = simulation->handheld();
    if (kit::requestCodewickExit(handheld)) {
        simulation->runUntil(
            [&] { return handheld.running(kit::kCodewick.programId).empty(); },
            kExitAllowance);
    }
    if (state.root().empty()) {
        errors << "talvik-sim: no state folder is known ($HOME is not set); nothing saved\n";
        return 0;
    }
    if (!state.save(handheld, error)) {
        errors << "talvik-sim: the handheld could not be saved: " << error << "\n";
        return 1;
    }
    out << "talvik-sim: saved the handheld to " << state.root().string() << "\n";
    return 0;
}

}  // namespace simulator
