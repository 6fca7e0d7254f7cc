#pragma once
// The barcode pod: finding it on the I2C bus, opening and configuring the serial port it is
// wired to, and switching its lines between idle and working; at exit the reverse.
//
// OpenBarcodePod runs once at start-up, before the link is initialised; PowerDownBarcodePod at
// exit, also after a start-up that failed part way, so it undoes only what was done: the lines
// only once they were switched on (podReady, which is never reset), the port only when open,
// the engine lock only when it was created.
//
// One instance per running Codewick, beside the link whose port it opens.
#include "codewick/engine/engine_link.h"
#include "codewick/engine/engine_lock.h"
#include "codewick/engine/pod_user_interface.h"
#include "platform/system.h"

namespace codewick::engine {

class BarcodePod {
public:
    BarcodePod(platform::System& system, EngineLink& link, PodUserInterface& ui,
               EngineLock& engineLock)
        : system_(system), link_(link), ui_(ui), engineLock_(engineLock) {}
    BarcodePod(const BarcodePod&) = delete;
    BarcodePod& operator=(const BarcodePod&) = delete;

    // True once the pod was found, its port opened and configured (9600 baud) and its lines
    // switched on; false after a message box.
    bool OpenBarcodePod();
    // Lines back to idle (when they were switched on), port closed, engine lock deleted.
    void PowerDownBarcodePod();

    bool podReady() const { return podReady_; }

private:
    // The pod identification register, or false when no pod answers.
    bool readPodKind(std::uint8_t* kind);
    // Standing time-outs, then the line settings read, changed and written back.
    bool configurePort();

    platform::System& system_;
    EngineLink& link_;
    PodUserInterface& ui_;
    EngineLock& engineLock_;
    bool podReady_ = false;
};

}  // namespace codewick::engine
