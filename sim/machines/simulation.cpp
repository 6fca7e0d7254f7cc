/*
 * Assembles two machines on one scheduler and one program table, gives each its system, then joins
 * them by a cradle link.
 */
#include "sim/machines/simulation.h"

#include "sim/fs/memory_file_system.h"
#include "sim/machines/shell_applets.h"
#include "sim/machines/system_image.h"

namespace sim::machines {

Simulation::Simulation(SimulationOptions options)
    : scheduler_(options.scheduler),
      handheld_(std::make_unique<Machine>(scheduler_, programs_, "handheld", MachineKind::Handheld,
                                          std::make_unique<fs::MemoryFileSystem>())),
      pc_(std::make_unique<Machine>(scheduler_, programs_, "pc", MachineKind::Pc,
                                    std::make_unique<fs::MemoryFileSystem>())) {
    addShellApplets(programs_);
    installHandheldSystem(*handheld_);
    installPcSystem(*pc_);
    // Declared ahead of the machines, the endpoint and the link start out null and are filled
    // here, once the handheld they serve exists.
    endpoint_ = std::make_unique<HandheldEndpoint>(*handheld_);
    cradleLink_ = std::make_unique<link::CradleLink>(scheduler_, *endpoint_);
    pc_->setCradleLink(cradleLink_.get());
}

Simulation::~Simulation() { scheduler_.killAll(); }

}  // namespace sim::machines
