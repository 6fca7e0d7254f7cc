#pragma once
// The key events injected into a machine's keyboard input, in order, for tests and the
// simulator to read back: the newest kCapacity of them (a ring, so a long session's memory
// stays flat), with the count of every event injected kept exactly. A scenario that saves the
// whole log gives the ring a spill, which takes each event before it is overwritten.
//
// As text, one event a line: "down" or "up", the virtual-key code as two upper-case hex digits,
// the flags in upper-case hex ("down 41 4", "up 10 6").
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/hw/keys/key_event.h"
#include "sim/records/record_ring.h"

namespace sim::hw {

class KeyLog {
public:
    // Three scans of an 8000-byte barcode (21,602 events each, half its characters shifted);
    // 24 bytes an event.
    static constexpr std::size_t kCapacity = 64 * 1024;

    void add(const KeyEvent& event) { events_.add(event); }
    const records::RecordRing<KeyEvent>& events() const { return events_; }
    // Events injected since the last clear, kept or not.
    std::uint64_t total() const { return events_.total(); }
    void clear() { events_.clear(); }
    void setCapacity(std::size_t events) { events_.setCapacity(events); }
    void setSpill(records::RecordRing<KeyEvent>::Spill spill) {
        events_.setSpill(std::move(spill));
    }

    static std::string line(const KeyEvent& event);
    // Appends the event's line and its "\n" to `out`; no allocation once `out` has room.
    static void appendLine(std::string& out, const KeyEvent& event);
    // Every kept event's line, each ending in "\n".
    std::string text() const;

private:
    records::RecordRing<KeyEvent> events_{kCapacity};
};

}  // namespace sim::hw
