#include "simulator/web/stream_listener.h"

namespace simulator::web {

bool StreamListener::next(int timeoutMs) {
    text_.clear();
    if (!opened_) {
        // At once, before any event: the page shows the note as it connects.
        opened_ = true;
        appendOpening();
        return true;
    }
    const std::uint64_t before = cursor_;
    const std::optional<WebEvent> event = events_.next(cursor_, timeoutMs);
    if (events_.closed()) {
        return false;
    }
    if (!event) {
        text_ = ": waiting\n\n";
        return true;
    }
    // Events left the hub before this listener read them: when any of them may be one the
    // opening does not cover, the opening goes again.
    if (event->sequence > before + 1 && event->sequence - 1 > covered_) {
        appendOpening();
    }
    if (event->type != coveredType_ || event->sequence > covered_) {
        append(*event, true);
    }
    return true;
}

void StreamListener::appendOpening() {
    if (const std::optional<WebEvent> first = opening_ ? opening_() : std::nullopt) {
        append(*first, false);
        covered_ = first->sequence;
        coveredType_ = first->type;
    }
}

void StreamListener::append(const WebEvent& event, bool numbered) {
    if (numbered) {
        text_ += "id: ";
        text_ += std::to_string(event.sequence);
        text_ += '\n';
    }
    text_ += "event: ";
    text_ += event.type;
    text_ += "\ndata: ";
    text_ += event.json;
    text_ += "\n\n";
}

}  // namespace simulator::web
