#pragma once
// A handheld with TalvikLock's image at the device root, as TalvikDesktop leaves it, and the
// readings the lock tests make: the status value, the keyboard setting, "PWB1:", the program's
// debug lines with their times, and the lock window's pixels.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/kit_simulation.h"
#include "sim/machines/process.h"
#include "sim/ui/gdi/surface.h"

namespace lock::testing {

inline constexpr char16_t kLockPath[] = u"\\TalvikLock.exe";

// One debug line of the program, with its time in milliseconds after the program's start.
struct TimedLine {
    std::uint64_t ms = 0;
    std::u16string text;
    friend bool operator==(const TimedLine&, const TimedLine&) = default;
};

void PrintTo(const TimedLine& line, std::ostream* os);

class LockRig {
public:
    LockRig();

    sim::machines::Simulation& sim() { return sim_; }
    sim::machines::Machine& handheld() { return sim_.handheld(); }

    // Starts "\TalvikLock.exe"; the program's start time is the origin of every reading.
    void start();
    sim::machines::Process& process() { return *process_; }
    bool ended() { return process_ != nullptr && process_->ended(); }
    // Runs until the program has ended, at most `limitMs` of virtual time.
    void runToEnd(std::uint64_t limitMs = 600'000);
    // Runs until `ms` after the program's start.
    void runUntilMs(std::uint64_t ms);
    std::uint64_t nowMs();

    // "DesktopUpdate" as TalvikDesktop writes it.
    void setStatus(std::uint32_t status);
    std::optional<std::uint32_t> status();
    std::optional<std::uint32_t> keyboardDisabled();
    std::uint32_t pwbHold();

    std::vector<TimedLine> debugLines();
    // The times of the debug lines with exactly this text.
    std::vector<std::uint64_t> timesOf(const std::u16string& text);

    // The lock window: the top-level window the program made; null before it exists and after
    // the program has ended (its windows go with it).
    platform::Hwnd lockWindow();
    const sim::ui::gdi::Surface* lockSurface();
    // Writes the lock window's pixels as PNG under the build folder; the path written.
    std::string saveScreen(const std::string& name);

private:
    kit::KitSimulation sim_;
    std::shared_ptr<sim::machines::Process> process_;
    std::uint64_t startMicros_ = 0;
};

}  // namespace lock::testing
