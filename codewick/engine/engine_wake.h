#pragma once
// Waking the scan engine before an exchange. The engine may fall asleep between exchanges; its
// ready line is low while it is awake. A short low pulse on the wake line wakes it; an engine
// that does not answer the pulse gets the wake line held low for up to two seconds. An engine
// that sleeps through that is taken as broken: the user is told and the program shuts down.
//
// Every exchange of the link begins with EngineAwake and, when it reports false, WakeEngine.
#include "codewick/engine/pod_user_interface.h"
#include "platform/system.h"

namespace codewick::engine {

class EngineWake {
public:
    EngineWake(platform::System& system, PodUserInterface& ui) : system_(system), ui_(ui) {}

    // True when the ready line is low.
    bool EngineAwake();
    // Pulses the wake line, then holds it low while waiting for the ready line if needed. On
    // return the caller carries on with its exchange, woken or not.
    void WakeEngine();

private:
    platform::System& system_;
    PodUserInterface& ui_;
};

}  // namespace codewick::engine
