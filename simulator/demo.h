#pragma once
// The built-in tour: builds a handheld and a PC, boots them, runs a little and reports.
#include <ostream>

namespace simulator {

int runDemo(std::ostream& out);

}  // namespace simulator
