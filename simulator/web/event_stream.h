#pragma once
// GET /api/events: the events of the hub as server-sent events, one "data:" line of JSON each
// with the event's type as its "event:" and its sequence number as its "id:", from the moment
// the listener connects (or, with "Last-Event-ID", from after that event while it is kept). A
// comment line goes out every second without events, so a listener that went away is noticed.
//
// At most kMostListeners streams are open at once; one more is refused with 503 and a text
// that says so, rather than left waiting.
#include <cstddef>

namespace simulator::web {

class EventHub;
class GuardedRoutes;

class EventStream {
public:
    static constexpr std::size_t kMostListeners = 64;

    static void install(GuardedRoutes& routes, EventHub& events);
};

}  // namespace simulator::web
