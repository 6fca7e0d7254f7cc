#include "simulator/demo.h"

#include "sim/machines/simulation.h"
#include "simulator/machine_report.h"

namespace simulator {

int runDemo(std::ostream& out) {
    sim::machines::Simulation simulation;
    out << "talvik-sim demo: a handheld and a PC on one virtual clock\n";
    const auto result = simulation.runFor(sim::kernel::seconds(1));
    out << "booted; ran " << simulation.scheduler().now() / sim::kernel::kMicrosPerMilli
        << " ms of virtual time ("
        << (result.status == sim::kernel::RunStatus::LimitReached ? "nothing left to run"
                                                                  : "stopped early")
        << ")\n\n";
    out << reportMachine(simulation.handheld()) << "\n" << reportMachine(simulation.pc());
    return 0;
}

}  // namespace simulator
