#pragma once
// Waking the scan engine before an exchange. The engine may fall asleep between exchanges; its
// ready line is low while it is awake. A short low pulse on the wake line wakes it; an engine
// that does not answer the pulse gets the wake line held low for up to two seconds. An engine
// that sleeps through that is taken as broken: the user is told and the program shuts down.
//
// Every exchange of the link begins with EngineAwake and, when it reports false, WakeEngine.
// Once the engine has been given up, the link ends every exchange at once.
#include "codewick/engine/pod_user_interface.h"
#include "platform/system.h"

namespace codewick::engine {

class EngineWake {
public:
    EngineWake(platform::System& system, PodUserInterface& ui) : system_(system), ui_(ui) {}

    // True when the ready line is low.
    bool EngineAwake();
    // Pulses the wake line, then holds it low while waiting for the ready line if needed. An
    // engine that sleeps through it is given up: the user is told once and the program is asked
    // to close.
    void WakeEngine();
    // True once a wake has failed. From then on the link makes no exchange: every send would
    // only wake the engine again, show the message again and hold up the shut-down.
    bool gaveUp() const { return gaveUp_; }

private:
    platform::System& system_;
    PodUserInterface& ui_;
    bool gaveUp_ = false;
};

}  // namespace codewick::engine
