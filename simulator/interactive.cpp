#include "simulator/interactive.h"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <csignal>
#include <memory>
#include <optional>
#include <string_view>

#include "kit/factory_image.h"
#include "kit/kit_programs.h"
#include "kit/kit_simulation.h"
#include "simulator/web/event_hub.h"
#include "simulator/web/folder_lock.h"
#include "simulator/web/sim_driver.h"
#include "simulator/web/snapshot_store.h"
#include "simulator/web/state_folder.h"
#include "simulator/web/web_server.h"

namespace simulator {

namespace {

constexpr double kFastestPace = 1000.0;
// How long Codewick may take to power the engine down and save its settings at the end.
constexpr sim::kernel::Micros kExitAllowance = sim::kernel::millis(10'000);
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The signal handler's only ways out: a lock-free flag the driver's loop reads, and write(2).
std::atomic<simulator::web::SimDriver*> stopTarget{nullptr};
std::atomic<int> stopSignals{0};

void say(std::string_view text) {
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text.data(), text.size());
}

// The first signal stops the simulation, which is then saved; a second one while that goes on
// is told to wait; a third gives the save up: the state folder holds a whole state all the same,
// the one saved before or, past the save's swap, this one.
extern "C" void onStopSignal(int) {
    const int taken = stopSignals.fetch_add(1) + 1;
    if (taken == 1) {
        if (web::SimDriver* driver = stopTarget.load()) {
            driver->requestStop();
        }
    } else if (taken == 2) {
        say("talvik-sim: still stopping and saving; a moment (a third signal gives the save up)\n");
    } else {
        say("talvik-sim: the save is given up; the next start finds the state saved before, or "
            "this "
            "one where its save had got that far\n");
        ::_exit(1);
    }
}

void catchStopSignals() {
    stopSignals = 0;
    for (const int signal : kStopSignals) {
        std::signal(signal, onStopSignal);
    }
    // Output to a pipe whose reader went away must not end the run before the save.
    std::signal(SIGPIPE, SIG_IGN);
}

// A pace in plain decimal notation ("2", "2.5"; no exponent, no hexadecimal), 1 to 1000.
bool parsePace(std::string_view text, double& value) {
    const auto [end, failure] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return !text.empty() && failure == std::errc() && end == text.data() + text.size() &&
           value >= 1 && value <= kFastestPace;
}

// What each of the simulator's own options needs after it, for the message when it is missing or
// bad; nothing for a word that is no such option.
std::string_view valueNeeded(std::string_view option) {
    if (option == "--port") {
        return bridges::kPortNumberText;
    }
    if (option == "--state") {
        return "a folder";
    }
    if (option == "--pace") {
        return "a number from 1 to 1000";
    }
    return {};
}

// The simulation to run: the saved one unless the factory is asked for or nothing is saved. A
// failure when a state that cannot be read is in the way of a save.
host::Result<std::unique_ptr<kit::KitSimulation>> buildSimulation(const InteractiveOptions& options,
                                                                  const web::StateFolder& state,
                                                                  std::ostream& out,
                                                                  std::ostream& errors) {
    if (options.factory || state.root().empty()) {
        out << "talvik-sim: the simulation starts from the factory image\n";
        return std::make_unique<kit::KitSimulation>();
    }
    host::Result<web::StateFolder::Loaded> loaded = state.load();
    if (!loaded) {
        return loaded.failure();
    }
    for (const std::string& note : loaded->notes) {
        errors << "talvik-sim: " << note << "\n";
    }
    if (loaded->simulation == nullptr) {
        out << "talvik-sim: the simulation starts from the factory image\n";
        return std::make_unique<kit::KitSimulation>();
    }
    out << "talvik-sim: the simulation continues from " << loaded->from.string() << "\n";
    return std::move(loaded->simulation);
}

void boot(kit::KitSimulation& simulation, std::ostream& errors) {
    if (!kit::bootHandheld(simulation.handheld())) {
        errors << "talvik-sim: Codewick does not start: its image is missing or foreign\n";
    }
}

// Lets Codewick power the engine down and write its settings, as at a power-off.
void closeCodewick(kit::KitSimulation& simulation) {
    sim::machines::Machine& handheld = simulation.handheld();
    if (kit::requestCodewickExit(handheld)) {
        simulation.runUntil([&] { return handheld.running(kit::kCodewick.programId).empty(); },
                            kExitAllowance);
    }
}

}  // namespace

host::Result<InteractiveOptions> parseInteractiveOptions(std::span<char*> words) {
    InteractiveOptions options;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "--factory") {
            options.factory = true;
            continue;
        }
        if (word == "--no-save") {
            options.save = false;
            continue;
        }
        std::optional<int>* bridge = bridges::bridgePort(word, options.bridges);
        const std::string_view needed =
            bridge != nullptr ? bridges::kPortNumberText : valueNeeded(word);
        if (needed.empty()) {
            return host::fail("unknown option " + std::string(word));
        }
        // An option in the value's place means the value was left out: `--state --factory`
        // would otherwise save into a folder named "--factory".
        if (i + 1 == words.size() || std::string_view(words[i + 1]).empty() ||
            std::string_view(words[i + 1]).starts_with("--")) {
            return host::fail(std::string(word) + " needs " + std::string(needed));
        }
        const std::string_view value = words[++i];
        const std::string refused =
            std::string(word) + " takes " + std::string(needed) + ", not " + std::string(value);
        if (word == "--state") {
            options.stateFolder = value;
        } else if (word == "--pace") {
            if (!parsePace(value, options.pace)) {
                return host::fail(refused);
            }
        } else if (const std::optional<int> port = bridges::parsePortNumber(value); !port) {
            return host::fail(refused);
        } else if (bridge != nullptr) {
            *bridge = *port;
        } else {
            options.port = *port;
        }
    }
    return options;
}

int runInteractive(const InteractiveOptions& options, std::ostream& out, std::ostream& errors) {
    // The port first: when it is taken, that is the first and only thing said.
    web::WebServer server;
    if (const auto bound = server.bind(options.port); !bound) {
        errors << "talvik-sim: " << bound.error() << "\n";
        return 1;
    }
    const web::StateFolder state(options.stateFolder.empty() ? web::StateFolder::defaultRoot()
                                                             : options.stateFolder);
    if (options.save && state.root().empty()) {
        errors << "talvik-sim: no state folder is known ($HOME is not set); give one with "
                  "--state DIR, or run without saving with --no-save\n";
        return 1;
    }
    if (const auto prepared = options.save ? state.prepare() : host::Result<void>(); !prepared) {
        errors << "talvik-sim: the state folder cannot be used: " << prepared.error()
               << "; give another with --state DIR, or run without saving with --no-save\n";
        return 1;
    }
    // Held until the end: a second simulator on this folder would save over this one's state.
    std::optional<web::FolderLock> inUse;
    if (options.save) {
        auto locked = web::FolderLock::take(state.root());
        if (!locked) {
            errors << "talvik-sim: the state folder cannot be used: " << locked.error()
                   << "; give another with --state DIR, or run without saving with --no-save\n";
            return 1;
        }
        inUse.emplace(std::move(*locked));
    }
    auto built = buildSimulation(options, state, out, errors);
    if (!built) {
        errors << "talvik-sim: " << built.error()
               << "; move it away by hand, or run without saving with --no-save\n";
        if (options.save) {
            return 1;
        }
        built = std::make_unique<kit::KitSimulation>();
    }
    std::unique_ptr<kit::KitSimulation> simulation = std::move(*built);
    if (!options.save) {
        out << "talvik-sim: nothing will be saved (--no-save)\n";
    }
    if (options.bridges.outsideHostsEngine()) {
        out << "talvik-sim: the handheld starts without Codewick: the engine line's client is "
               "its host\n";
    } else {
        boot(*simulation, errors);
    }
    // The bridges hold the simulation they were made on: while they serve it, no snapshot
    // takes its place.
    std::unique_ptr<bridges::Bridges> outside;
    if (options.bridges.any()) {
        outside = std::make_unique<bridges::Bridges>(*simulation, options.bridges);
    }

    web::EventHub events;
    const web::SnapshotStore snapshots(state.root());
    web::SimDriver driver(*simulation, events,
                          {.pace = options.pace, .snapshots = options.save ? &snapshots : nullptr});
    if (outside != nullptr) {
        driver.refuseReplacement(
            "a snapshot cannot be loaded while the bridges serve the running simulation to "
            "their clients; start the simulator without --engine-port, --cradle-port and "
            "--device-port to load one");
    } else {
        driver.allowReplacement(
            [&](std::unique_ptr<kit::KitSimulation> fresh) -> sim::machines::Simulation& {
                simulation = std::move(fresh);
                boot(*simulation, errors);
                return *simulation;
            });
    }
    stopTarget = &driver;
    catchStopSignals();
    // The bridges before the page's listener: a bridge that cannot listen ends the start while
    // no listener thread runs yet, and one stopped before it is accepting would never return.
    if (const auto started = outside != nullptr ? outside->start(out) : host::Result<void>();
        !started) {
        stopTarget = nullptr;
        errors << "talvik-sim: " << started.error() << "\n";
        return 1;
    }
    if (const auto started = server.start(driver, events); !started) {
        stopTarget = nullptr;
        errors << "talvik-sim: " << started.error() << "\n";
        return 1;
    }
    out << "talvik-sim: the simulator is at " << server.address() << " (Ctrl-C stops it)"
        << std::endl;

    driver.run();

    stopTarget = nullptr;
    if (outside != nullptr) {
        outside->stop();
    }
    events.close();
    server.stop();
    out << "talvik-sim: stopping" << std::endl;
    closeCodewick(*simulation);
    if (!options.save) {
        return 0;
    }
    if (const auto saved = state.save(*simulation); !saved) {
        errors << "talvik-sim: the simulation could not be saved: " << saved.error() << "\n";
        return 1;
    }
    out << "talvik-sim: saved the simulation to "
        << (state.root() / web::StateFolder::kCurrent).string() << std::endl;
    return 0;
}

}  // namespace simulator
