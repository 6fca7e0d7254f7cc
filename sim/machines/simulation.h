#pragma once
// One simulation: the clock and scheduler, the program table, a handheld and a PC.
//
// The machines start with their operating system only (system_image.h) and the table with the
// shell's applets: no program of the kit is known here. The driver (a test body, the scenario
// runner, the simulator's loop) builds it, adds its programs and installs what the machines
// need, and runs it; it injects inputs between runs. kit::KitSimulation is this with the kit
// installed.
#include <memory>

#include "sim/kernel/scheduler.h"
#include "sim/link/cradle_link.h"
#include "sim/machines/handheld_endpoint.h"
#include "sim/machines/machine.h"
#include "sim/machines/program_table.h"

namespace sim::machines {

struct SimulationOptions {
    kernel::SchedulerOptions scheduler;
};

class Simulation {
public:
    explicit Simulation(SimulationOptions options = {});
    // Ends every program still running before the machines go.
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    kernel::Scheduler& scheduler() { return scheduler_; }
    ProgramTable& programs() { return programs_; }
    Machine& handheld() { return *handheld_; }
    Machine& pc() { return *pc_; }
    // The cradle between the two: the PC's programs reach the handheld through it.
    link::CradleLink& cradleLink() { return *cradleLink_; }

    kernel::RunResult runFor(kernel::Micros duration) { return scheduler_.runFor(duration); }
    kernel::RunResult runUntil(const std::function<bool()>& predicate, kernel::Micros limit) {
        return scheduler_.runUntil(predicate, limit);
    }
    kernel::RunResult runUntilIdle(kernel::Micros limit) { return scheduler_.runUntilIdle(limit); }

private:
    kernel::Scheduler scheduler_;
    ProgramTable programs_;
    // Before the machines, so the link outlives the PC programs' sessions on it.
    std::unique_ptr<HandheldEndpoint> endpoint_;
    std::unique_ptr<link::CradleLink> cradleLink_;
    std::unique_ptr<Machine> handheld_;
    std::unique_ptr<Machine> pc_;
};

}  // namespace sim::machines
