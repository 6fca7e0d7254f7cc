/*
 * Takes a script from file to text to parsed steps and calls their handlers in order, returning an
 * exit code as soon as one of these stages fails. Nothing is simulated until the whole text has
 * parsed. One simulation, one context and one set of trace spools then serve all the steps, so
 * each step sees what earlier ones left behind. The scheduler's crash list is read after each
 * handler, and a new crash turns even a passing outcome into a failure. A failed step is reported
 * on both streams.
 */
#include "simulator/scenario/scenario_runner.h"

#include <string>

#include "kit/kit_simulation.h"
#include "simulator/scenario/command_table.h"
#include "simulator/scenario/duration.h"
#include "simulator/scenario/host_files.h"
#include "simulator/scenario/scenario_context.h"
#include "simulator/scenario/scenario_parser.h"

namespace simulator {

namespace {

// "[   7.250] " before each command; details below it, indented to the command.
constexpr std::size_t kTimeWidth = 8;
// The extra three are the two brackets and the blank that stamp() puts around the time.
const std::string kIndent(kTimeWidth + 3, ' ');

// Pads on the left: "7.250" has five characters and gets three blanks. A longer time is kept whole
// and moves its command to the right.
std::string stamp(sim::kernel::Micros time) {
    std::string text = formatTime(time);
    if (text.size() < kTimeWidth) {
        text.insert(0, kTimeWidth - text.size(), ' ');
    }
    return "[" + text + "] ";
}

// `first` stands before the first line only; later lines get two blanks instead. An empty detail
// prints nothing, not even `first`.
void printDetail(std::ostream& out, std::string_view detail, std::string_view first) {
    std::size_t start = 0;
    bool firstLine = true;
    while (start < detail.size()) {
        std::size_t end = detail.find('\n', start);
        if (end == std::string_view::npos) {
            end = detail.size();
        }
        out << kIndent << (firstLine ? first : std::string_view("  "))
            << detail.substr(start, end - start) << "\n";
        firstLine = false;
        start = end + 1;
    }
}

}  // namespace

int ScenarioRunner::runFile(const std::filesystem::path& file) {
    const auto text = readHostFile(file);
    if (!text) {
        errors_ << "talvik-sim: " << text.error() << "\n";
        return kScenarioMalformed;
    }
    return runText(*text, file.string(), file.parent_path());
}

int ScenarioRunner::runText(std::string_view text, std::string_view name,
                            const std::filesystem::path& inputFolder) {
    const ScenarioParser parser(scenarioCommands());
    const ParsedScenario script = parser.parse(text);
    if (!script.errors.empty()) {
        // A file that is no script at all would name every one of its lines.
        constexpr std::size_t kErrorsShown = 20;
        // With 23 errors, 20 are listed and the line after them says that 3 more are malformed.
        for (std::size_t i = 0; i < script.errors.size() && i < kErrorsShown; ++i) {
            errors_ << name << ":" << script.errors[i].line << ": " << script.errors[i].message
                    << "\n";
        }
        if (script.errors.size() > kErrorsShown) {
            errors_ << name << ": " << script.errors.size() - kErrorsShown
                    << " more malformed lines\n";
        }
        return kScenarioMalformed;
    }

    kit::KitSimulation simulation;
    ScenarioContext context(simulation, inputFolder, outputFolder_);
    // Built from the whole list of steps before the first one runs. The context keeps only a
    // pointer to the spools, so they have to live until the loop is over.
    const TraceSpools spools(simulation.handheld(), tracesReadWhole(script.steps));
    if (!spools.error().empty()) {
        errors_ << "talvik-sim: " << spools.error() << "\n";
        return kScenarioFailed;
    }
    context.setSpools(&spools);
    out_ << "scenario " << name << "\n";
    std::size_t crashesSeen = 0;
    for (const ScenarioStep& step : script.steps) {
        out_ << stamp(simulation.scheduler().now()) << step.source << "\n";
        StepOutcome outcome = step.command->handler(context, step);
        const auto& crashes = simulation.scheduler().crashes();
        // The crash list keeps its earlier entries, so crashesSeen is carried from step to step.
        // With 1 seen and 3 listed, entries 1 and 2 are charged to this step, each on its own line
        // after the handler's detail.
        for (; crashesSeen < crashes.size(); ++crashesSeen) {
            outcome.passed = false;
            outcome.detail += (outcome.detail.empty() ? "" : "\n") + std::string("crashed: ") +
                              crashes[crashesSeen];
        }
        if (!outcome.passed) {
            printDetail(out_, outcome.detail, "FAILED: ");
            out_ << "FAILED at line " << step.line << " after "
                 << formatTime(simulation.scheduler().now()) << " s of virtual time\n";
            errors_ << name << ":" << step.line << ": " << step.source << ": " << outcome.detail
                    << "\n";
            return kScenarioFailed;
        }
        printDetail(out_, outcome.detail, "");
    }
    out_ << "passed: " << script.steps.size() << " commands, "
         << formatTime(simulation.scheduler().now()) << " s of virtual time\n";
    return kScenarioPassed;
}

}  // namespace simulator
