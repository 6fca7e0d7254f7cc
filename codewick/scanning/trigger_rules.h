#pragma once
// How the scan thread follows the scan button: from its state and what the button state
// register shows, what to do next.
//
// In Scan mode (trigger mode 0) a press scans once, and polling while the button is held only
// watches for the release. In Aim mode (any other trigger mode) the aiming pattern goes on at the
// press and the scan runs at the release; a press too short to be seen held scans at once. The
// button is polled only while it is held; otherwise the thread waits without a time-out.
#include <cstdint>

#include "platform/results.h"

namespace codewick::scanning {

enum class TriggerState : std::uint8_t { Idle, Held };
enum class TriggerAction : std::uint8_t { Nothing, Scan, AimOn };

// The poll interval while the button is held.
inline constexpr std::uint32_t kHeldPollMs = 25;

struct TriggerDecision {
    TriggerAction action;
    TriggerState next;
    std::uint32_t timeoutMs;  // kInfinite: wait for the next press
};

TriggerDecision decideTrigger(TriggerState state, bool held, bool aimMode);

}  // namespace codewick::scanning
