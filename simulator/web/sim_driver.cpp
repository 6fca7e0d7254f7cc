#include "simulator/web/sim_driver.h"

#include <algorithm>
#include <future>
#include <nlohmann/json.hpp>
#include <string_view>

#include "sim/ui/driver/operator.h"
#include "sim/ui/driver/screen_image.h"
#include "simulator/scenario/machine_text.h"

namespace simulator::web {

namespace {

// How often the screens are compared with what the page last heard: a person sees no faster.
constexpr auto kScreenCheckInterval = std::chrono::milliseconds(100);

std::size_t screenFingerprint(sim::machines::Machine& machine) {
    const sim::ui::Operator person(machine);
    const std::string layout = person.snapshot(sim::ui::SnapshotImages::None).dump();
    const auto picture = sim::ui::ScreenImage(machine.windows()).compose();
    const auto pixels = picture.pixels();
    const std::string_view bytes(reinterpret_cast<const char*>(pixels.data()),
                                 pixels.size() * sizeof(pixels[0]));
    return std::hash<std::string>{}(layout) ^ (std::hash<std::string_view>{}(bytes) << 1);
}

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
        watchScreen(handheld, handheldScreen_);
        watchScreen(simulation_.pc(), pcScreen_);
    }
}

void SimDriver::watchScreen(sim::machines::Machine& machine, std::size_t& last) {
    const std::size_t fingerprint = screenFingerprint(machine);
    if (fingerprint != last) {
        last = fingerprint;
        events_.publish("screen", nlohmann::json{{"machine", machine.name()}}.dump());
    }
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
