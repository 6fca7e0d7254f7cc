// A paced run takes work posted from another host thread at the wall clock's time: the work
// happens at the virtual time the wall clock has reached, so what it sets off comes at its own
// pace after it, not in one burst covering the time the loop napped before it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "sim/kernel/scheduler.h"

namespace sim::kernel {
namespace {

using Clock = std::chrono::steady_clock;
// Well inside the loop's longest nap (20 ms at a pace of one).
constexpr auto kIntoTheNap = std::chrono::milliseconds(2);

TEST(PacedRunTest, PostedWorkHappensAtTheVirtualTimeTheWallClockHasReached) {
    Scheduler scheduler;
    // The run's first look at its stop, after it has read the wall clock it keeps to.
    std::atomic<Clock::rep> begun{0};
    std::atomic<bool> stop{false};
    Clock::time_point posted;
    Micros taken = 0;
    std::thread poster([&] {
        while (begun.load() == 0) {
        }
        // Nothing is armed, so the loop naps its longest: the work is posted into that nap, a
        // little wall time later (spent here, not slept; the wall clock is what is tested).
        const Clock::time_point start{Clock::duration(begun.load())};
        while (Clock::now() < start + kIntoTheNap) {
        }
        std::promise<void> done;
        posted = Clock::now();
        scheduler.post([&] {
            taken = scheduler.now();
            stop = true;
            done.set_value();
        });
        done.get_future().wait();
    });
    scheduler.runPaced([&] {
        if (begun.load() == 0) {
            begun = Clock::now().time_since_epoch().count();
        }
        return stop.load();
    });
    poster.join();
    // At a pace of one, virtual time (0 at the start) has run at least as long as the wall clock
    // from the run's start to the posting; a microsecond goes to rounding.
    const Clock::time_point start{Clock::duration(begun.load())};
    const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(posted - start);
    EXPECT_GE(taken + 1, wall.count());
}

}  // namespace
}  // namespace sim::kernel
