#include "simulator/web/sim_driver.h"

#include <algorithm>
#include <future>
#include <nlohmann/json.hpp>
#include <string_view>

#include "sim/ui/window_station.h"
#include "simulator/scenario/machine_text.h"

namespace simulator::web {

namespace {

// How often the screens are looked at: a person sees no faster. A look costs nothing while
// nothing changed on a screen.
constexpr auto kScreenCheckInterval = std::chrono::milliseconds(100);

}  // namespace

SimDriver::SimDriver(sim::machines::Simulation& simulation, EventHub& events, DriverOptions options)
    : simulation_(simulation), events_(events), options_(options) {
    for (sim::machines::Machine* machine : {&simulation_.handheld(), &simulation_.pc()}) {
        const std::string name = machine->name();
        machine->debugLog().setListener([this, name](const sim::machines::DebugLine& line) {
            nlohmann::json data{
                {"machine", name}, {"time", line.time / 1000}, {"line", debugLine(line)}};
            events_.publish("debug",
                            data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        });
    }
}

SimDriver::~SimDriver() {
    simulation_.handheld().debugLog().setListener({});
    simulation_.pc().debugLog().setListener({});
}

void SimDriver::run() {
    simulation_.scheduler().runPaced(
        [this] {
            watch();
            return stopRequested_.load();
        },
        options_.pace);
    {
        std::lock_guard lock(acceptingMutex_);
        accepting_ = false;
    }
    // What was posted before the door closed is still answered.
    simulation_.scheduler().takePosted();
}

bool SimDriver::call(const std::function<void()>& work) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    {
        std::lock_guard lock(acceptingMutex_);
        if (!accepting_) {
            return false;
        }
        simulation_.scheduler().post([&work, &done] {
            work();
            done.set_value();
        });
    }
    finished.wait();
    return true;
}

void SimDriver::watch() {
    sim::machines::Machine& handheld = simulation_.handheld();
    if (const sim::hw::NotesApp* notes = handheld.notes();
        notes != nullptr && notes->revision() != typedSeen_) {
        typedSeen_ = notes->revision();
        nlohmann::json data{{"text", notes->typedText()}};
        events_.publish("typed",
                        data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    if (const sim::hw::SerialLine* line = handheld.serialLine(); line != nullptr) {
        const auto& trace = line->trace();
        if (trace.total() < wireSeen_) {
            wireSeen_ = 0;
        }
        for (wireSeen_ = std::max(wireSeen_, trace.dropped()); wireSeen_ < trace.total();
             ++wireSeen_) {
            nlohmann::json data{
                {"line", sim::hw::SerialTrace::line(*trace.packetNumbered(wireSeen_))}};
            events_.publish("wire", data.dump());
        }
    }
    watchBeeps(handheld, handheldBeeps_);
    watchBeeps(simulation_.pc(), pcBeeps_);
    const auto now = std::chrono::steady_clock::now();
    if (now - lastScreenCheck_ >= kScreenCheckInterval) {
        lastScreenCheck_ = now;
        watchScreen(handheld);
        watchScreen(simulation_.pc());
    }
}

void SimDriver::watchScreen(sim::machines::Machine& machine) {
    sim::ui::ScreenComposer& composer = machine.windows().composer();
    const std::optional<platform::Rect> area = composer.takeFrame();
    if (!area) {
        return;  // nothing new, or painted again the same
    }
    const sim::ui::ScreenFrames& frames = composer.frames();
    events_.publish("screen", nlohmann::ordered_json{{"machine", machine.name()},
                                                     {"version", frames.version()},
                                                     {"x", area->left},
                                                     {"y", area->top},
                                                     {"width", area->width()},
                                                     {"height", area->height()},
                                                     {"time", simulation_.scheduler().now() / 1000}}
                                  .dump());
}

void SimDriver::watchBeeps(sim::machines::Machine& machine, std::uint64_t& seen) {
    const auto& records = machine.windows().beeps().records();
    for (seen = std::max(seen, records.dropped()); seen < records.total(); ++seen) {
        events_.publish("beep", nlohmann::json{{"machine", machine.name()},
                                               {"beepType", records.numbered(seen)->type}}
                                    .dump());
    }
}

}  // namespace simulator::web
