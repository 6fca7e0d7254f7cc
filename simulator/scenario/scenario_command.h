#pragma once
// One row of the scenario language's command table: the command's pattern and its handler.
//
// A pattern is a line of words: literal words the script must write as they are, and
// placeholders for the arguments, "<duration>", "<text>", ... (see ArgumentKind), or a choice
// of words, "{shielded|nonshielded|none}". "key press <key> hold <duration>" takes
// "key press 0 hold 3s" and gives its handler two arguments, 0 and 3 s.
#include <string>
#include <string_view>

#include "simulator/scenario/scenario_step.h"

namespace simulator {

class ScenarioContext;

// What a command did: a line for the transcript, and whether the script goes on. A failed
// expectation says what was expected and what was found.
struct StepOutcome {
    bool passed = true;
    std::string detail;

    static StepOutcome ok(std::string detail = {}) { return {true, std::move(detail)}; }
    static StepOutcome failed(std::string detail) { return {false, std::move(detail)}; }
};

using StepHandler = StepOutcome (*)(ScenarioContext& context, const ScenarioStep& step);

struct ScenarioCommand {
    std::string_view pattern;
    StepHandler handler;
};

}  // namespace simulator
