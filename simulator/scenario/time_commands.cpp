#include "simulator/scenario/time_commands.h"

#include <algorithm>
#include <cstdint>

#include "host/text/c_escapes.h"
#include "simulator/scenario/duration.h"
#include "simulator/scenario/machine_text.h"
#include "simulator/scenario/scenario_context.h"

namespace simulator {

namespace {

// The longest a "run until" waits: far beyond any start-up or scan, short enough that a script
// that waits for something that never comes ends at once in real time.
constexpr sim::kernel::Micros kIdleLimit = sim::kernel::seconds(600);

std::string now(ScenarioContext& context) {
    return formatTime(context.simulation().scheduler().now());
}

}  // namespace

StepOutcome runFor(ScenarioContext& context, const ScenarioStep& step) {
    context.simulation().runFor(step.arguments[0].number);
    return StepOutcome::ok("now at " + now(context));
}

StepOutcome runUntilIdle(ScenarioContext& context, const ScenarioStep& /*step*/) {
    const auto result = context.simulation().runUntilIdle(kIdleLimit);
    if (result.status != sim::kernel::RunStatus::Satisfied) {
        return StepOutcome::failed("still busy after " + formatTime(kIdleLimit) +
                                   " s of virtual time, at " + now(context));
    }
    return StepOutcome::ok("idle at " + now(context));
}

StepOutcome runUntilDebug(ScenarioContext& context, const ScenarioStep& step) {
    const std::string& wanted = step.arguments[0].text;
    const auto& lines = context.handheld().debugLog().lines();
    // By number: the ring may drop its oldest lines while this runs.
    std::uint64_t seen = lines.total();
    bool found = false;
    const auto result = context.simulation().runUntil(
        [&] {
            for (seen = std::max(seen, lines.dropped()); !found && seen < lines.total(); ++seen) {
                found = debugLineText(*lines.numbered(seen)).find(wanted) != std::string::npos;
            }
            return found;
        },
        kIdleLimit);
    if (!found) {
        const char* why = result.status == sim::kernel::RunStatus::Deadlock ? "nothing left to run"
                                                                            : "the time limit";
        return StepOutcome::failed("expected a debug line holding " +
                                   host::text::quoteText(wanted) + ", found none before " + why +
                                   ", at " + now(context));
    }
    const sim::machines::DebugLine* line = lines.numbered(seen - 1);
    return StepOutcome::ok(line != nullptr ? debugLine(*line) : std::string());
}

}  // namespace simulator
