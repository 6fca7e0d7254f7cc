#pragma once
// The scenario language: every command with its pattern and handler. The README's section
// "Scenario scripts" describes each one.
#include <span>

#include "simulator/scenario/scenario_command.h"

namespace simulator {

std::span<const ScenarioCommand> scenarioCommands();

}  // namespace simulator
