// Scenario scripts are text anyone writes: any bytes must parse into steps or be refused line by
// line with a message, and a step's own source, parsed again, must give the same step.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "simulator/scenario/command_table.h"
#include "simulator/scenario/scenario_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const simulator::ScenarioParser parser(simulator::scenarioCommands());
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const simulator::ParsedScenario script = parser.parse(text);
    for (const simulator::ScenarioError& error : script.errors) {
        if (error.message.empty() || error.line == 0) {
            std::abort();
        }
    }
    for (const simulator::ScenarioStep& step : script.steps) {
        if (step.command == nullptr) {
            std::abort();
        }
        const auto reparsed = parser.parseLine(step.source, step.line);
        if (!reparsed || !reparsed->has_value()) {
            std::abort();
        }
        const simulator::ScenarioStep* again = &**reparsed;
        if (again->command != step.command || again->arguments.size() != step.arguments.size()) {
            std::abort();
        }
        for (std::size_t i = 0; i < step.arguments.size(); ++i) {
            if (again->arguments[i].text != step.arguments[i].text ||
                again->arguments[i].number != step.arguments[i].number) {
                std::abort();
            }
        }
    }
    return 0;
}
