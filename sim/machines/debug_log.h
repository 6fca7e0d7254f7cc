#pragma once
// A machine's debug output: every line a program wrote, with the virtual time, the process and
// the thread, in the order written. Tests assert on the exact lines; people read them in the
// simulator.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/kernel/virtual_time.h"

namespace sim::machines {

struct DebugLine {
    kernel::Micros time;
    std::uint32_t processId;
    std::string process;
    std::uint32_t threadId;
    std::u16string text;
};

class DebugLog {
public:
    void add(DebugLine line);
    const std::vector<DebugLine>& lines() const { return lines_; }
    // The texts alone, in order; handy for tests.
    std::vector<std::u16string> texts() const;
    void clear() { lines_.clear(); }
    // Called for every new line (the simulator streams them to its page).
    void setListener(std::function<void(const DebugLine&)> listener) {
        listener_ = std::move(listener);
    }

private:
    std::vector<DebugLine> lines_;
    std::function<void(const DebugLine&)> listener_;
};

}  // namespace sim::machines
