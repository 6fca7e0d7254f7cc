#pragma once
// The faults of the scan engine and its serial port that a scan may meet, drawn from the run's
// dice: rejections, wrong answers, silence, bad checksums, cut packets, an unexpected packet, a
// failing modem-status read, an engine that has fallen asleep (and, rarely, one that no longer
// wakes).
#include "tests/chaos/chaos_world.h"

namespace chaos {

// Sets up to two faults for the scan or change about to start, noting each in the world's
// tally; true when it set any.
bool drawEngineFaults(ChaosWorld& world);
// Takes every fault off the engine and the port.
void clearEngineFaults(ChaosWorld& world);

}  // namespace chaos
