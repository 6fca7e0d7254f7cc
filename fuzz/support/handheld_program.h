#pragma once
// Runs fuzz code as a program on a simulated handheld: a platform call must come from a
// simulated thread, so a target that drives the programs' own classes installs an image for
// its entry, starts it and lets the simulation run until nothing is left to do.
#include "platform/system.h"
#include "sim/machines/simulation.h"

namespace talvik::fuzz {

// Starts `entry` as startOnHandheld does and runs the simulation until
// idle (at most `limit` of virtual time), pressing OK on every message box the run shows. False
// when the run ended otherwise or a thread crashed.
// Installs `entry` under `id` as "\Windows\Fuzz.exe" and starts it; nothing runs yet. Aborts
// when it does not start.
void startOnHandheld(sim::machines::Simulation& simulation, const char* id,
                     platform::ProgramEntry entry);

bool runOnHandheld(sim::machines::Simulation& simulation, const char* id,
                   platform::ProgramEntry entry, sim::kernel::Micros limit);

}  // namespace talvik::fuzz
