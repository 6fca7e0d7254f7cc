/*
 * Picks the scan thread's next step by looking up state, button and trigger mode in a constant
 * table. It keeps no state itself: the caller stores the returned next state and passes it in
 * again after the wait.
 */
#include "codewick/scanning/trigger_rules.h"

namespace codewick::scanning {

namespace {

struct TriggerRule {
    TriggerState state;
    bool held;
    bool aimMode;
    TriggerDecision decision;
};

constexpr std::uint32_t kNone = platform::kInfinite;

// Rows that lead to Held carry the poll interval and rows that lead to Idle wait without limit; a
// Held row without a time-out would miss the release. An aim-mode press runs AimOn, Nothing at
// each 25 ms poll, then Scan.
constexpr TriggerRule kRules[] = {
    {TriggerState::Idle, true, false, {TriggerAction::Scan, TriggerState::Held, kHeldPollMs}},
    {TriggerState::Idle, true, true, {TriggerAction::AimOn, TriggerState::Held, kHeldPollMs}},
    {TriggerState::Idle, false, false, {TriggerAction::Nothing, TriggerState::Idle, kNone}},
    {TriggerState::Idle, false, true, {TriggerAction::Scan, TriggerState::Idle, kNone}},
    {TriggerState::Held, true, false, {TriggerAction::Nothing, TriggerState::Held, kHeldPollMs}},
    {TriggerState::Held, true, true, {TriggerAction::Nothing, TriggerState::Held, kHeldPollMs}},
    {TriggerState::Held, false, false, {TriggerAction::Nothing, TriggerState::Idle, kNone}},
    {TriggerState::Held, false, true, {TriggerAction::Scan, TriggerState::Idle, kNone}},
};

}  // namespace

TriggerDecision decideTrigger(TriggerState state, bool held, bool aimMode) {
    for (const TriggerRule& rule : kRules) {
        if (rule.state == state && rule.held == held && rule.aimMode == aimMode) {
            return rule.decision;
        }
    }
    // Every combination has its rule; this keeps the compiler content.
    return {TriggerAction::Nothing, TriggerState::Idle, kNone};
}

}  // namespace codewick::scanning
