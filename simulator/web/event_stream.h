#pragma once
// GET /api/events: the events of the hub as server-sent events, one "data:" line of JSON each
// with the event's type as its "event:" and its sequence number as its "id:", from the moment
// the listener connects (or, with "Last-Event-ID", from after that event while it is kept). A
// comment line goes out every second without events, so a listener that went away is noticed.
namespace httplib {
class Server;
}

namespace simulator::web {

class EventHub;

class EventStream {
public:
    static void install(httplib::Server& server, EventHub& events);
};

}  // namespace simulator::web
