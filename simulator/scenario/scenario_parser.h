#pragma once
// Turns a scenario script into steps by the command table.
//
// One command a line; blank lines and lines that hold only a comment ("# ...") are skipped, and
// a comment may follow a command. A line is matched against every pattern of the table; when
// none takes it, the message comes from the pattern that got furthest, so "run 7x" says that a
// duration was expected and "run until idel" lists "idle" and "debug". The parser never runs
// anything and never throws: any text, however broken, yields steps or messages.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/result.h"
#include "simulator/scenario/scenario_command.h"
#include "simulator/scenario/scenario_step.h"

namespace simulator {

struct ScenarioError {
    std::size_t line = 0;
    std::string message;
};

struct ParsedScenario {
    std::vector<ScenarioStep> steps;
    // Every malformed line, in order.
    std::vector<ScenarioError> errors;
};

class ScenarioParser {
public:
    explicit ScenarioParser(std::span<const ScenarioCommand> commands) : commands_(commands) {}

    // One line (without its line end): its step, nothing for a blank or comment line, or the
    // reason a malformed one is refused.
    host::Result<std::optional<ScenarioStep>> parseLine(std::string_view line,
                                                        std::size_t number) const;
    // A whole script; lines end in "\n" or "\r\n".
    ParsedScenario parse(std::string_view text) const;

private:
    std::span<const ScenarioCommand> commands_;
};

}  // namespace simulator
