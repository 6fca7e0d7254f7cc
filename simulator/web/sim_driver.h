#pragma once
// The driver of the interactive simulator: runs the simulation paced to the wall clock, takes
// the work the server's threads post (every request that touches the simulation), and watches
// the machines for what the page must hear about (a screen that shows something new, debug
// lines, typed text, beeps, packets on the wire), publishing it to the event hub. An idle
// simulation publishes nothing.
//
// `run` is called on one host thread and returns once `requestStop` was called; `call` and
// `replace` may be called from any other thread, and block until the driver's loop has done the
// work. A replacement puts another simulation (a snapshot loaded) in place of the running one
// between two slices; the page then hears of it as of any change (screens, typed text).
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "host/result.h"
#include "kit/kit_simulation.h"
#include "sim/machines/simulation.h"
#include "simulator/web/event_hub.h"

namespace simulator::web {

class SnapshotStore;

struct DriverOptions {
    // Virtual time runs this many times faster than the wall clock (1: real time).
    double pace = 1.0;
    // Where the simulation's snapshots are kept (not owned); null: nowhere, as the simulator
    // then saves nothing.
    const SnapshotStore* snapshots = nullptr;
};

// Takes `fresh` in place of the running simulation, which it drops, and sets it going (boots
// the handheld); returns the simulation the driver runs from then on. Called on the driver's
// loop while no simulation runs.
using Adopter =
    std::function<sim::machines::Simulation&(std::unique_ptr<kit::KitSimulation> fresh)>;

class SimDriver {
public:
    SimDriver(sim::machines::Simulation& simulation, EventHub& events, DriverOptions options = {});
    // Takes its listeners off the machines' debug logs.
    ~SimDriver();
    SimDriver(const SimDriver&) = delete;
    SimDriver& operator=(const SimDriver&) = delete;

    // The running one: on the driver's loop only (inside `call`).
    sim::machines::Simulation& simulation() { return *simulation_; }
    const SnapshotStore* snapshots() const { return options_.snapshots; }

    // Runs paced until requestStop; the work still queued then is done before it returns.
    void run();
    // Safe from any thread, a signal handler included.
    void requestStop() { stopRequested_ = true; }
    // Does `work` on the driver's loop and waits for it. False, with nothing done, once the loop
    // has ended.
    bool call(const std::function<void()>& work);
    // The note whole as a "typed" event (typed_note.h), numbered by the newest event published
    // before it was read: the typed events up to that number are older than it. Nothing once
    // the loop has ended or when the handheld has no notes. From any thread but the loop's.
    std::optional<WebEvent> wholeNote();

    // Lets `replace` put another simulation in place of the running one, which `adopt` then
    // owns; before it is called, or after `refuseReplacement`, replace refuses.
    void allowReplacement(Adopter adopt) { adopt_ = std::move(adopt); }
    // Why the running simulation cannot be replaced (something outside holds it).
    void refuseReplacement(std::string why) { replacementRefusal_ = std::move(why); }
    // Whether replace would take a simulation now; the reason when not.
    host::Result<void> replaceable() const;
    // Puts `fresh` in place of the running simulation between two slices, the work posted
    // before it done on the one it replaces, and returns once the fresh one runs. A failure,
    // with nothing changed, when no replacement is allowed or the loop has ended.
    host::Result<void> replace(std::unique_ptr<kit::KitSimulation> fresh);

private:
    struct Replacement {
        std::unique_ptr<kit::KitSimulation> fresh;
        std::promise<bool> done;  // true once it runs, false when the loop ended first
    };

    // Runs the simulation paced until a stop or a replacement is asked for.
    void runSlices();
    // The replacement asked for, on the driver's loop between two runs of slices.
    void takeReplacement();
    void listen(sim::machines::Simulation& simulation);
    static void stopListening(sim::machines::Simulation& simulation);
    // Called between slices, on the simulation's host thread while no simulated thread runs.
    void watch();
    // Publishes a screen event when the machine's screen shows something new: its version and
    // the area that changed.
    void watchScreen(sim::machines::Machine& machine);
    void watchBeeps(sim::machines::Machine& machine, std::uint64_t& seen);

    sim::machines::Simulation* simulation_;
    EventHub& events_;
    DriverOptions options_;
    std::atomic<bool> stopRequested_{false};
    // Guards accepting_, the posting of work and the pointer to the running simulation.
    std::mutex acceptingMutex_;
    bool accepting_ = true;
    Adopter adopt_;
    std::string replacementRefusal_;
    // One replacement at a time; the loop takes it from replacement_.
    std::mutex replacingMutex_;
    std::atomic<bool> replacementAsked_{false};
    std::unique_ptr<Replacement> replacement_;  // guarded by acceptingMutex_

    // By the records' numbers, which go on counting when the rings drop their oldest.
    std::uint64_t typedSeen_ = 0;
    std::uint64_t wireSeen_ = 0;
    std::uint64_t handheldBeeps_ = 0;
    std::uint64_t pcBeeps_ = 0;
    std::chrono::steady_clock::time_point lastScreenCheck_{};
};

}  // namespace simulator::web
