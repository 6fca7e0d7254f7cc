#pragma once
// One listener of the event stream: its place in the hub and the text of what it is sent next,
// as server-sent events ("id:", "event:", "data:" lines; a comment while nothing happens).
//
// Some events carry only what changed (the "typed" ones: typed_note.h), so a listener must
// not miss one. It hears the opening first (the note whole, unnumbered), and the opening again
// when events left the hub before it read them; events of the opening's type numbered up to the
// opening's number are older than it and are left out.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "simulator/web/event_hub.h"

namespace simulator::web {

class StreamListener {
public:
    // The event a listener hears first, numbered by the newest event older than it; nothing
    // when there is none.
    using Opening = std::function<std::optional<WebEvent>()>;

    // Starts after event `cursor`.
    StreamListener(EventHub& events, Opening opening, std::uint64_t cursor)
        : events_(events), opening_(std::move(opening)), cursor_(cursor) {}

    // What to send next: the opening at once the first time, then the next event, waiting up
    // to `timeoutMs` for one (a comment when none came). Empty when there is nothing to send
    // this time; false once the hub is closed. The text is the listener's own buffer.
    bool next(int timeoutMs);
    const std::string& text() const { return text_; }

private:
    void appendOpening();
    void append(const WebEvent& event, bool numbered);

    EventHub& events_;
    Opening opening_;
    std::uint64_t cursor_;
    // Events of `coveredType` up to this number are older than the opening sent.
    std::uint64_t covered_ = 0;
    std::string coveredType_;
    bool opened_ = false;
    std::string text_;
};

}  // namespace simulator::web
