/*
 * Runs the simulation on one host thread, does work for other threads on it and publishes what
 * changes in the machines. `run` alternates between paced slices and swapping in a replacement;
 * between slices `watch` compares the machines with the counters of what was already told and
 * publishes the difference. `call` and `replace` leave their request under `acceptingMutex_` and
 * wait on a future that the loop fulfils. Once `accepting_` is cleared under that mutex, new
 * requests are refused, while those already queued are still answered.
 */
#include "simulator/web/sim_driver.h"

#include <algorithm>
#include <future>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "sim/ui/window_station.h"
#include "simulator/scenario/machine_text.h"
#include "simulator/web/typed_note.h"

namespace simulator::web {

namespace {

// How often the screens are looked at: a person sees no faster. A look costs nothing while
// nothing changed on a screen.
constexpr auto kScreenCheckInterval = std::chrono::milliseconds(100);

}  // namespace

SimDriver::SimDriver(sim::machines::Simulation& simulation, EventHub& events, DriverOptions options)
    : simulation_(&simulation), events_(events), options_(options) {
    listen(simulation);
}

SimDriver::~SimDriver() {
    stopListening(*simulation_);
}

void SimDriver::listen(sim::machines::Simulation& simulation) {
    for (sim::machines::Machine* machine : {&simulation.handheld(), &simulation.pc()}) {
        const std::string name = machine->name();
        // The listener keeps `this`, so it has to be taken off before the driver goes away; the
        // name is captured by value because the local ends with each turn of the loop.
        machine->debugLog().setListener([this, name](const sim::machines::DebugLine& line) {
            nlohmann::json data{
                {"machine", name}, {"time", line.time / 1000}, {"line", debugLine(line)}};
            // A strict dump throws on text that is not valid UTF-8; here bad bytes are replaced,
            // so the line still goes out.
            events_.publish("debug",
                            data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        });
    }
}

void SimDriver::stopListening(sim::machines::Simulation& simulation) {
    simulation.handheld().debugLog().setListener({});
    simulation.pc().debugLog().setListener({});
}

void SimDriver::run() {
    runSlices();
    while (!stopRequested_ && replacementAsked_) {
        takeReplacement();
        runSlices();
    }
    // A stop can win over a replacement already asked for. It is moved out under the lock and
    // answered false, or the thread in `replace` would wait forever.
    std::unique_ptr<Replacement> untaken;
    {
        std::lock_guard lock(acceptingMutex_);
        accepting_ = false;
        untaken = std::move(replacement_);
    }
    if (untaken != nullptr) {
        untaken->done.set_value(false);
    }
    // What was posted before the door closed is still answered.
    simulation_->scheduler().takePosted();
}

void SimDriver::runSlices() {
    simulation_->scheduler().runPaced(
        [this] {
            // The look comes before the stop test, so changes of the last slice are published
            // before the loop ends.
            watch();
            return stopRequested_.load() || replacementAsked_.load();
        },
        options_.pace);
}

// The posted lambda holds references to this frame's locals, which is sound because the caller
// stays here until the work is done. On the loop's own thread this would wait for itself.
bool SimDriver::call(const std::function<void()>& work) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    {
        std::lock_guard lock(acceptingMutex_);
        if (!accepting_) {
            return false;
        }
        simulation_->scheduler().post([&work, &done] {
            work();
            done.set_value();
        });
    }
    // Waited for with the mutex released: the loop needs `acceptingMutex_` to take a replacement
    // or to end.
    finished.wait();
    return true;
}

host::Result<void> SimDriver::replaceable() const {
    if (!replacementRefusal_.empty()) {
        return host::fail(replacementRefusal_);
    }
    if (!adopt_) {
        return host::fail("the running simulation cannot be replaced");
    }
    return {};
}

host::Result<void> SimDriver::replace(std::unique_ptr<kit::KitSimulation> fresh) {
    if (auto allowed = replaceable(); !allowed) {
        return allowed;
    }
    // Held until the loop has answered, so a second caller cannot overwrite `replacement_` while
    // the first still waits on its promise.
    const std::lock_guard one(replacingMutex_);
    std::future<bool> taken;
    {
        std::lock_guard lock(acceptingMutex_);
        if (!accepting_) {
            return host::fail("the simulator is stopping");
        }
        replacement_ = std::make_unique<Replacement>();
        replacement_->fresh = std::move(fresh);
        taken = replacement_->done.get_future();
        replacementAsked_ = true;
        // Wakes the loop from its nap.
        simulation_->scheduler().post([] {});
    }
    if (!taken.get()) {
        return host::fail("the simulator is stopping");
    }
    return {};
}

// Swaps the simulations under `acceptingMutex_`; queued work runs with that mutex held, so it must
// not use `call` or `replace`. The old frame versions are read and the old listeners removed
// before `adopt_`, because that call drops the old simulation.
void SimDriver::takeReplacement() {
    std::unique_ptr<Replacement> replacement;
    {
        // Nothing is posted while the pointer changes: what was posted before is the old
        // simulation's, what comes after is the fresh one's.
        std::lock_guard lock(acceptingMutex_);
        replacement = std::move(replacement_);
        replacementAsked_ = false;
        simulation_->scheduler().takePosted();
        sim::machines::Simulation& old = *simulation_;
        const std::uint64_t handheldVersion = old.handheld().windows().composer().frames().version();
        const std::uint64_t pcVersion = old.pc().windows().composer().frames().version();
        stopListening(old);
        simulation_ = &adopt_(std::move(replacement->fresh));
        simulation_->handheld().windows().composer().frames().numberAfter(handheldVersion);
        simulation_->pc().windows().composer().frames().numberAfter(pcVersion);
        listen(*simulation_);
    }
    // The fresh machines' records are numbered from the start; the typed text is told at once
    // (it differs from what the page shows), the screens at the next look.
    typedSeen_ = std::numeric_limits<std::uint64_t>::max();
    wireSeen_ = 0;
    handheldBeeps_ = 0;
    pcBeeps_ = 0;
    lastScreenCheck_ = {};
    // Answered last, so `replace` returns only when the listeners and counters already belong to
    // the fresh simulation.
    replacement->done.set_value(true);
}

std::optional<WebEvent> SimDriver::wholeNote() {
    std::optional<WebEvent> whole;
    call([&] {
        // On the loop, between two looks: every event published so far is older than this.
        if (const sim::hw::NotesApp* notes = simulation_->handheld().notes(); notes != nullptr) {
            whole = WebEvent{events_.newest(), "typed", typedWhole(*notes)};
        }
    });
    return whole;
}

void SimDriver::watch() {
    sim::machines::Machine& handheld = simulation_->handheld();
    if (sim::hw::NotesApp* notes = handheld.notes();
        notes != nullptr && notes->revision() != typedSeen_) {
        typedSeen_ = notes->revision();
        events_.publish("typed", typedChange(*notes));
    }
    if (const sim::hw::SerialLine* line = handheld.serialLine(); line != nullptr) {
        const auto& trace = line->trace();
        // A total below the count already told means the trace started over, so the count does
        // too.
        if (trace.total() < wireSeen_) {
            wireSeen_ = 0;
        }
        // Packets dropped before this look are skipped, as their numbers can no longer be looked
        // up. With 3 seen, 10 dropped and a total of 14, packets 10 to 13 are published and
        // `wireSeen_` ends at 14.
        for (wireSeen_ = std::max(wireSeen_, trace.dropped()); wireSeen_ < trace.total();
             ++wireSeen_) {
            nlohmann::json data{
                {"line", sim::hw::SerialTrace::line(*trace.packetNumbered(wireSeen_))}};
            events_.publish("wire", data.dump());
        }
    }
    watchBeeps(handheld, handheldBeeps_);
    watchBeeps(simulation_->pc(), pcBeeps_);
    const auto now = std::chrono::steady_clock::now();
    if (now - lastScreenCheck_ >= kScreenCheckInterval) {
        lastScreenCheck_ = now;
        watchScreen(handheld);
        watchScreen(simulation_->pc());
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
                                                     {"time", simulation_->scheduler().now() / 1000}}
                                  .dump());
}

// `seen` is the machine's own counter, moved on in place, so a beep is told once. With 5 seen, 8
// dropped and a total of 10, beeps 8 and 9 are published.
void SimDriver::watchBeeps(sim::machines::Machine& machine, std::uint64_t& seen) {
    const auto& records = machine.windows().beeps().records();
    for (seen = std::max(seen, records.dropped()); seen < records.total(); ++seen) {
        events_.publish("beep", nlohmann::json{{"machine", machine.name()},
                                               {"beepType", records.numbered(seen)->type}}
                                    .dump());
    }
}

}  // namespace simulator::web
