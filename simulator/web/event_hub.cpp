/*
 * Keeps a bounded queue of numbered events under one mutex: publish appends and trims, and next
 * waits and copies one out. Each listener owns its cursor, so the hub holds no state per listener.
 */
#include "simulator/web/event_hub.h"

#include <chrono>

namespace simulator::web {

void EventHub::publish(std::string type, std::string json) {
    {
        std::lock_guard lock(mutex_);
        bytes_ += type.size() + json.size();
        events_.push_back({++newest_, std::move(type), std::move(json)});
        // The size check spares the newest event: one larger than keptBytes_ stays, alone.
        while (events_.size() > keptEvents_ || (bytes_ > keptBytes_ && events_.size() > 1)) {
            bytes_ -= events_.front().type.size() + events_.front().json.size();
            events_.pop_front();
        }
    }
    ready_.notify_all();
}

std::optional<WebEvent> EventHub::next(std::uint64_t& cursor, int timeoutMs) {
    std::unique_lock lock(mutex_);
    ready_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                    [&] { return closed_ || newest_ > cursor; });
    if (closed_ || newest_ <= cursor || events_.empty()) {
        return std::nullopt;
    }
    const std::uint64_t oldest = events_.front().sequence;
    // Numbers in the queue are consecutive, so a difference is an index. With 10 the oldest,
    // cursor 12 wants 13 at index 3; cursor 3 has missed 4 to 9 and gets 10.
    const std::uint64_t wanted = cursor + 1 < oldest ? oldest : cursor + 1;
    const WebEvent& event = events_[static_cast<std::size_t>(wanted - oldest)];
    cursor = event.sequence;
    return event;
}

std::uint64_t EventHub::newest() const {
    std::lock_guard lock(mutex_);
    return newest_;
}

void EventHub::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    ready_.notify_all();
}

std::size_t EventHub::keptBytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

bool EventHub::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

}  // namespace simulator::web
