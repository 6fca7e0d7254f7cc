#pragma once
// Stands in for the scan engine on its two pod lines: it drives the ready line (high while the
// engine sleeps) and watches the wake line, recording each of its edges with the virtual time.
// A sleeping engine wakes once the wake line has been held low long enough, or never.
#include <cstdint>
#include <utility>
#include <vector>

#include "codewick/engine/pod_wiring.h"
#include "sim/hw/devices/pod_lines.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/timer.h"

namespace codewick::engine::testing {

class ReadyLineDouble final : public sim::hw::PodLinesObserver {
public:
    static constexpr std::uint32_t kReadyLineNumber = 12;
    static constexpr sim::kernel::Micros kWakesNever = sim::kernel::kNever;

    ReadyLineDouble(sim::hw::PodLines& lines, sim::kernel::Scheduler& scheduler)
        : lines_(lines), scheduler_(scheduler) {
        lines_.setObserver(this);
    }
    ~ReadyLineDouble() override {
        scheduler_.disarm(timer_);
        lines_.setObserver(nullptr);
    }

    // Puts the engine to sleep; it wakes when the wake line has been low for `holdNeeded`
    // without a break (0: at the first falling edge), or never with kWakesNever.
    void sleep(sim::kernel::Micros holdNeeded) {
        holdNeeded_ = holdNeeded;
        lines_.driveInput(kReadyLineNumber, true);
    }
    bool awake() const { return !lines_.line(kReadyLineNumber).inputLevel; }

    // Wake line edges: (time, high).
    std::vector<std::pair<sim::kernel::Micros, bool>> wakeEdges;

    void outputsChanged(std::uint32_t before, std::uint32_t after) override {
        const bool wasHigh = (before & kWakeLine) != 0;
        const bool isHigh = (after & kWakeLine) != 0;
        if (wasHigh == isHigh) {
            return;
        }
        wakeEdges.emplace_back(scheduler_.now(), isHigh);
        if (isHigh) {
            scheduler_.disarm(timer_);
        } else if (!awake() && holdNeeded_ == 0) {
            wake();
        } else if (!awake() && holdNeeded_ != kWakesNever) {
            scheduler_.arm(timer_, scheduler_.now() + holdNeeded_);
        }
    }

private:
    void wake() { lines_.driveInput(kReadyLineNumber, false); }

    sim::hw::PodLines& lines_;
    sim::kernel::Scheduler& scheduler_;
    sim::kernel::Micros holdNeeded_ = 0;
    sim::kernel::CallbackTimer timer_{[this] { wake(); }};
};

}  // namespace codewick::engine::testing
