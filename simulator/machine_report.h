#pragma once
// A plain-text account of what a machine holds: its files, the handheld's memory card and the
// files on it, registry keys, hardware and processes. The demo prints it; tests and people read
// it.
#include <string>

#include "sim/machines/machine.h"

namespace simulator {

std::string reportMachine(sim::machines::Machine& machine);

}  // namespace simulator
