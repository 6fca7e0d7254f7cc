#pragma once
// The events the page hears (screen changed, debug line, typed text, beep, wire packet), kept
// in order with a sequence number so each listener of the event stream reads them at its own
// pace. The driver's loop publishes; the server's threads wait for what comes next.
//
// Only the newest kKept events are kept: a listener that falls that far behind skips the rest,
// which for a page only means a redraw it would have done anyway.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace simulator::web {

struct WebEvent {
    std::uint64_t sequence = 0;
    std::string type;  // "screen", "debug", "typed", "beep", "wire"
    std::string json;  // the event's data, one JSON object
};

class EventHub {
public:
    static constexpr std::size_t kKept = 2000;

    void publish(std::string type, std::string json);
    // The first event after `cursor`, waiting up to `timeoutMs` for one; nothing on time-out
    // or once closed. The cursor moves past the event returned.
    std::optional<WebEvent> next(std::uint64_t& cursor, int timeoutMs);
    // The sequence number of the newest event (0 before any): a new listener starts there.
    std::uint64_t newest() const;
    // Wakes every listener for good; the server is going.
    void close();
    bool closed() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<WebEvent> events_;
    std::uint64_t newest_ = 0;
    bool closed_ = false;
};

}  // namespace simulator::web
