/*
 * Registers the programs, then installs both machines' images, all before the constructor returns.
 */
#include "kit/kit_simulation.h"

#include "kit/factory_image.h"
#include "kit/kit_programs.h"

namespace kit {

KitSimulation::KitSimulation(sim::machines::SimulationOptions options) : Simulation(options) {
    addKitPrograms(programs());
    installHandheldFactoryImage(handheld());
    installPcImage(pc());
}

}  // namespace kit
