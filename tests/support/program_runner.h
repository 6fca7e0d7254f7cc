#pragma once
// Runs a piece of program code inside a simulated process, as a program of the kit runs: on a
// simulated thread, with the System of its machine. The body is the test's lambda. World is the
// simulation it runs in: kit::KitSimulation for the tests of programs, the bare
// sim::machines::Simulation for the tests of sim/.
#include <functional>
#include <string>

#include "sim/fs/memory_file_system.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "sim/machines/simulation.h"
#include "tests/support/started_process.h"

namespace talvik::testing {

template <class World>
class ProgramRunner {
public:
    explicit ProgramRunner(sim::machines::SimulationOptions options = {}) : sim(options) {
        sim.programs().add({"test-program", &runCurrent, true});
        handheldFiles().writeFile(u"\\Windows\\TestProgram.exe",
                                  sim::machines::makeProgramImage("test-program"));
    }
    ~ProgramRunner() { current() = nullptr; }

    // Starts the body as a program on the handheld and runs the simulation until everything
    // is idle (or the limit); returns the ended process.
    std::shared_ptr<sim::machines::Process> run(
        std::function<std::uint32_t(platform::System&)> body,
        sim::kernel::Micros limit = sim::kernel::seconds(3600)) {
        body_ = std::move(body);
        current() = &body_;
        auto process = talvik::testing::started(
            sim.handheld().startProcess(u"\\Windows\\TestProgram.exe", u""));
        lastRun = sim.runUntilIdle(limit);
        return process;
    }

    sim::fs::MemoryFileSystem& handheldFiles() {
        return static_cast<sim::fs::MemoryFileSystem&>(sim.handheld().files());
    }

    World sim;
    sim::kernel::RunResult lastRun;

private:
    using Body = std::function<std::uint32_t(platform::System&)>;
    static Body*& current() {
        static Body* body = nullptr;
        return body;
    }
    static std::uint32_t runCurrent(platform::System& system) { return (*current())(system); }

    Body body_;
};

}  // namespace talvik::testing
