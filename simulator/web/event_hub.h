#pragma once
// The events the page hears (screen changed, debug line, typed text, beep, wire packet), kept
// in order with a sequence number so each listener of the event stream reads them at its own
// pace. The driver's loop publishes; the server's threads wait for what comes next.
//
// Only the newest kKept events are kept, and of those no more than kKeptBytes of data (the
// newest event always): memory stays within about kKeptBytes whatever the events carry. A
// listener that falls that far behind skips the rest; it sees so by the gap in the sequence
// numbers, and the event stream then sends it what it needs to catch up (the note whole).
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
    static constexpr std::size_t kKeptBytes = std::size_t{4} << 20;

    explicit EventHub(std::size_t keptEvents = kKept, std::size_t keptBytes = kKeptBytes)
        : keptEvents_(keptEvents), keptBytes_(keptBytes) {}

    void publish(std::string type, std::string json);
    // The first event after `cursor`, waiting up to `timeoutMs` for one; nothing on time-out
    // or once closed. The cursor moves past the event returned.
    std::optional<WebEvent> next(std::uint64_t& cursor, int timeoutMs);
    // The sequence number of the newest event (0 before any): a new listener starts there.
    std::uint64_t newest() const;
    // Wakes every listener for good; the server is going.
    void close();
    bool closed() const;
    // The data of the events kept, in bytes.
    std::size_t keptBytes() const;

private:
    const std::size_t keptEvents_;
    const std::size_t keptBytes_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<WebEvent> events_;
    std::uint64_t newest_ = 0;
    std::size_t bytes_ = 0;
    bool closed_ = false;
};

}  // namespace simulator::web
