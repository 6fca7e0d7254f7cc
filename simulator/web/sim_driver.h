#pragma once
// The driver of the interactive simulator: runs the simulation paced to the wall clock, takes
// the work the server's threads post (every request that touches the simulation), and watches
// the machines for what the page must hear about (a screen that shows something new, debug
// lines, typed text, beeps, packets on the wire), publishing it to the event hub. An idle
// simulation publishes nothing.
//
// `run` is called on one host thread and returns once `requestStop` was called; `call` may be
// called from any other thread, and blocks until the driver's loop has done the work.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "sim/machines/simulation.h"
#include "simulator/web/event_hub.h"

namespace simulator::web {

struct DriverOptions {
    // Virtual time runs this many times faster than the wall clock (1: real time).
    double pace = 1.0;
};

class SimDriver {
public:
    SimDriver(sim::machines::Simulation& simulation, EventHub& events, DriverOptions options = {});
    // Takes its listeners off the machines' debug logs.
    ~SimDriver();
    SimDriver(const SimDriver&) = delete;
    SimDriver& operator=(const SimDriver&) = delete;

    sim::machines::Simulation& simulation() { return simulation_; }

    // Runs paced until requestStop; the work still queued then is done before it returns.
    void run();
    // Safe from any thread, a signal handler included.
    void requestStop() { stopRequested_ = true; }
    // Does `work` on the driver's loop and waits for it. False, with nothing done, once the loop
    // has ended.
    bool call(const std::function<void()>& work);

private:
    // Called between slices, on the simulation's host thread while no simulated thread runs.
    void watch();
    // Publishes a screen event when the machine's screen shows something new: its version and
    // the area that changed.
    void watchScreen(sim::machines::Machine& machine);
    void watchBeeps(sim::machines::Machine& machine, std::uint64_t& seen);

    sim::machines::Simulation& simulation_;
    EventHub& events_;
    DriverOptions options_;
    std::atomic<bool> stopRequested_{false};
    std::mutex acceptingMutex_;
    bool accepting_ = true;

    // By the records' numbers, which go on counting when the rings drop their oldest.
    std::uint64_t typedSeen_ = 0;
    std::uint64_t wireSeen_ = 0;
    std::uint64_t handheldBeeps_ = 0;
    std::uint64_t pcBeeps_ = 0;
    std::chrono::steady_clock::time_point lastScreenCheck_{};
};

}  // namespace simulator::web
