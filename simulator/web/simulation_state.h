#pragma once
// One saved state of the whole simulation in a host folder: what the interactive simulator
// keeps between runs, as the devices keep it across a reset. For each machine its registry and
// its files, the handheld's memory card (its files and its settings: present, read-only, size,
// free space), and the switches of the devices (the pod, the cradle, each screen's rotation):
//
//   devices.json                        the switches and the card's settings
//   handheld/registry.txt, files/, card/
//   pc/registry.txt, files/
//
// What a program holds only in memory (a dialog left open, the engine's parameters) is not
// kept: the next run boots the handheld, and Codewick sends every setting again.
#include <filesystem>

#include "host/result.h"
#include "sim/machines/simulation.h"

namespace simulator::web {

// Writes the simulation's state into `folder`, which is created and must not exist yet; a
// failure names what could not be written.
host::Result<void> writeSimulationState(sim::machines::Simulation& simulation,
                                        const std::filesystem::path& folder);
// Puts the state saved in `folder` into a simulation fresh from the factory; a failure names
// what could not be read, and the simulation may then be half restored and is to be dropped.
host::Result<void> readSimulationState(const std::filesystem::path& folder,
                                       sim::machines::Simulation& simulation);
// One machine's registry and files from `folder` ("registry.txt", "files/"), as the state
// folder's first layout kept the handheld alone.
host::Result<void> readMachineState(const std::filesystem::path& folder,
                                    sim::machines::Machine& machine);

}  // namespace simulator::web
