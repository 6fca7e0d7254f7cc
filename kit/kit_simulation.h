#pragma once
// A simulation with the kit installed: the world the simulator, the programs' tests, the chaos
// runs, the fuzz targets and the benches run in. The program table holds the kit's programs
// beside the shell's applets, the handheld carries its factory image (Codewick and Pressling,
// Codewick's settings files, the shielded pod) and the PC has TalvikDesktop installed. The
// handheld runs nothing until bootHandheld (factory_image.h) boots it.
#include "sim/machines/simulation.h"

namespace kit {

class KitSimulation final : public sim::machines::Simulation {
public:
    explicit KitSimulation(sim::machines::SimulationOptions options = {});
};

}  // namespace kit
