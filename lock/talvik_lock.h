#pragma once
// TalvikLock: covers the handheld's screen while TalvikDesktop stages the update, with a
// progress row of cells redrawn every 3 seconds from the update status, and holds the keyboard
// and "PWB1:" meanwhile. It ends when the status says complete (500) or failed (1000), or after
// 420 seconds; then it gives keyboard and device back, deletes the status and, only after a
// complete staging, asks the platform library to switch the power.
//
// Two threads share this object: the main thread only watches the time, the progress thread
// does all drawing, registry and device work. They share two plain words and nothing else; the
// simulated kernel runs one thread at a time, so they need no lock. One object per running
// program, made by its entry on the main thread, which returns only after the progress thread
// is done with it.
#include <cstdint>

#include "lock/device_hold.h"
#include "lock/lock_screen.h"
#include "platform/system.h"

namespace lock {

// The main thread's watch: this many naps of this length, so at most 420 seconds.
inline constexpr std::uint32_t kWatchRounds = 168;
inline constexpr std::uint32_t kWatchNapMs = 2500;
// After asking the progress thread to stop, the main thread looks again this often.
inline constexpr std::uint32_t kStopCheckMs = 1000;
// The progress thread reads the status and redraws this often.
inline constexpr std::uint32_t kPollMs = 3000;

class TalvikLock {
public:
    explicit TalvikLock(platform::System& system)
        : system_(system), screen_(system, instance_), hold_(system) {}
    TalvikLock(const TalvikLock&) = delete;
    TalvikLock& operator=(const TalvikLock&) = delete;

    // The main thread: starts the progress thread, waits for it or for the time limit, and
    // returns the exit code, always 0.
    std::uint32_t run();

private:
    std::uint32_t progressThread();
    // Polls and redraws until the status ends the update or the main thread asks to stop.
    void pollStatus();
    void finish();

    platform::System& system_;
    // The program's own module, for its resources.
    platform::Module instance_ = platform::kOwnModule;
    // 1 asks the progress thread to end; set by either thread.
    std::uint32_t stopRequested_ = 0;
    // 1 once the progress thread has finished; set only by the progress thread.
    std::uint32_t progressDone_ = 0;
    std::uint32_t lastStatus_ = 0;
    LockScreen screen_;
    DeviceHold hold_;
};

}  // namespace lock
