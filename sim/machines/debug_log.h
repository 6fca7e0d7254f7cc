#pragma once
// A machine's debug output: the lines programs wrote, with the virtual time, the process and
// the thread, in the order written. Tests assert on the exact lines; people read them in the
// simulator. Only the newest kCapacity lines are kept (a ring, so a long session's memory stays
// flat); the count of every line written stays exact, and a scenario that reads the whole output
// gives the ring a spill that takes each line before it is overwritten.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/kernel/virtual_time.h"
#include "sim/records/record_ring.h"

namespace sim::machines {

struct DebugLine {
    kernel::Micros time = 0;
    std::uint32_t processId = 0;
    std::string process;
    std::uint32_t threadId = 0;
    std::u16string text;
};

class DebugLog {
public:
    static constexpr std::size_t kCapacity = 10'000;

    void add(DebugLine line);
    const records::RecordRing<DebugLine>& lines() const { return lines_; }
    // Lines written since the last clear, kept or not.
    std::uint64_t total() const { return lines_.total(); }
    // The kept lines' texts, in order; handy for tests.
    std::vector<std::u16string> texts() const;
    void clear() { lines_.clear(); }
    void setCapacity(std::size_t lines) { lines_.setCapacity(lines); }
    void setSpill(records::RecordRing<DebugLine>::Spill spill) {
        lines_.setSpill(std::move(spill));
    }
    // Called for every new line (the simulator streams them to its page).
    void setListener(std::function<void(const DebugLine&)> listener) {
        listener_ = std::move(listener);
    }

private:
    records::RecordRing<DebugLine> lines_{kCapacity};
    std::function<void(const DebugLine&)> listener_;
};

}  // namespace sim::machines
