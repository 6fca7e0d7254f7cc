#pragma once
// Every key event injected into a machine's keyboard input, in order, for tests and the
// simulator to read back.
//
// As text, one event a line: "down" or "up", the virtual-key code as two upper-case hex digits,
// the flags in upper-case hex ("down 41 4", "up 10 6").
#include <string>
#include <vector>

#include "sim/hw/keys/key_event.h"

namespace sim::hw {

class KeyLog {
public:
    void add(const KeyEvent& event) { events_.push_back(event); }
    const std::vector<KeyEvent>& events() const { return events_; }
    void clear() { events_.clear(); }

    static std::string line(const KeyEvent& event);
    // Every event's line, each ending in "\n".
    std::string text() const;

private:
    std::vector<KeyEvent> events_;
};

}  // namespace sim::hw
