#pragma once
// GET /api/events: the events of the hub as server-sent events, one "data:" line of JSON each
// with the event's type as its "event:" and its sequence number as its "id:", from the moment
// the listener connects (or, with "Last-Event-ID", from after that event while it is kept),
// opening with the note whole (StreamListener). A comment line goes out every second without
// events, so a listener that went away is noticed.
//
// A listener that stops reading holds its connection until the server's patience runs out on
// a write, with no more than the one event it is being sent: the hub never waits for it.
//
// At most kMostListeners streams are open at once; one more is refused with 503 and a text
// that says so, rather than left waiting.
#include <cstddef>

#include "simulator/web/stream_listener.h"

namespace simulator::web {

class GuardedRoutes;

class EventStream {
public:
    static constexpr std::size_t kMostListeners = 64;

    // `opening` is called on the stream's connection thread.
    static void install(GuardedRoutes& routes, EventHub& events,
                        const StreamListener::Opening& opening);
};

}  // namespace simulator::web
