#pragma once
// The scan thread: it sleeps until Pressling signals a press of the scan button, follows the
// button through the button state register while it is held, and runs one scan per press as
// the trigger mode says. It ends when "KillScanThread" is signalled, which it sees only between
// scans: a scan in progress runs to its end first. It also ends by itself after a scan or an aim
// command that found the engine given up (it did not wake and the program is closing).
//
// A press signalled while a scan runs is dropped: the press event is reset before every wait.
// The engine lock is taken, waiting as long as needed, around each scan and around the aim
// command; a press handed to the Test page is sent without it.
//
// Choices where the platform leaves the thread without what it needs: when the register cannot
// be mapped, a press counts as held until the next poll, so every press still scans once in
// either trigger mode. When the two events cannot be created the thread could never be woken
// nor ended, so it logs "ScanThread ERROR" and ends at once. A wait that fails is logged and
// waited again after one poll interval, so a wait that keeps failing cannot spin.
#include <cstdint>

#include "codewick/engine/engine_commands.h"
#include "codewick/engine/engine_lock.h"
#include "codewick/scanning/button_register.h"
#include "codewick/scanning/scan_redirect.h"
#include "codewick/scanning/scan_routine.h"
#include "codewick/scanning/trigger_rules.h"
#include "codewick/settings/settings_record.h"
#include "platform/system.h"

namespace codewick::scanning {

class ScanThread {
public:
    ScanThread(platform::System& system, engine::EngineCommands& commands,
               engine::EngineLock& engineLock, ScanRoutine& routine, ScanRedirect& redirect,
               platform::PhysicalMemory& memory, const settings::SettingsRecord& record)
        : system_(system),
          commands_(commands),
          engineLock_(engineLock),
          routine_(routine),
          redirect_(redirect),
          button_(memory),
          record_(record) {}
    ScanThread(const ScanThread&) = delete;
    ScanThread& operator=(const ScanThread&) = delete;

    // Runs until "KillScanThread", as the thread's procedure
    // (platform::onContext<&ScanThread::run>); returns 0.
    std::uint32_t run();

    // Times a wait of the thread ended, for any reason.
    std::uint32_t wakeUps() const { return wakeUps_; }

private:
    bool buttonHeld(bool pressSignalled) const;
    void perform(TriggerAction action);
    void runScan();
    void aimOn();

    platform::System& system_;
    engine::EngineCommands& commands_;
    engine::EngineLock& engineLock_;
    ScanRoutine& routine_;
    ScanRedirect& redirect_;
    ButtonRegister button_;
    const settings::SettingsRecord& record_;
    std::uint32_t wakeUps_ = 0;
};

}  // namespace codewick::scanning
