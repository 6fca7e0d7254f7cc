/*
 * Registers the route that streams hub events to a page. Each accepted request takes a place in a
 * shared count, gets a StreamListener starting at a chosen sequence number, and is then fed by a
 * chunked provider until the listener or the connection ends.
 */
#include "simulator/web/event_stream.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include "simulator/web/guarded_routes.h"

namespace simulator::web {

namespace {

constexpr int kKeepAliveMs = 1000;

}  // namespace

void EventStream::install(GuardedRoutes& routes, EventHub& events,
                          const StreamListener::Opening& opening) {
    // Shared, because the handler and the streams' release callbacks use it after install has
    // returned.
    auto listeners = std::make_shared<std::atomic<std::size_t>>(0);
    routes.get("/api/events", [&events, listeners, opening](const httplib::Request& request,
                                                            httplib::Response& response) {
        // Counting first and undoing it keeps two simultaneous requests from both taking the last
        // place: with 64 open, the next reads 64 and steps back.
        if (listeners->fetch_add(1) >= kMostListeners) {
            listeners->fetch_sub(1);
            sendReply(response, ApiReply::error(503, "the simulator already streams to " +
                                                         std::to_string(kMostListeners) +
                                                         " pages, the most it serves; close one"));
            response.set_header("Retry-After", "5");
            return;
        }
        response.set_header("Cache-Control", "no-store");
        // A listener coming back names the last event it had (the standard reconnection
        // header); the kept events after it are sent again.
        std::uint64_t start = events.newest();
        const std::string last = request.get_header_value("Last-Event-ID");
        // At most 19 digits, which always fit in 64 bits, so stoull cannot throw.
        if (!last.empty() && last.size() < 20 &&
            last.find_first_not_of("0123456789") == std::string::npos) {
            // An id above the newest, say 500 when the hub is at 20, starts at 20; otherwise the
            // listener would wait for event 501.
            start = std::min<std::uint64_t>(std::stoull(last), start);
        }
        auto listener = std::make_shared<StreamListener>(events, opening, start);
        response.set_chunked_content_provider(
            "text/event-stream",
            [listener](std::size_t, httplib::DataSink& sink) {
                if (!listener->next(kKeepAliveMs)) {
                    sink.done();
                    return false;
                }
                const std::string& text = listener->text();
                return text.empty() || sink.write(text.data(), text.size());
            },
            // The stream has ended, however: its place is free.
            [listeners](bool) { listeners->fetch_sub(1); });
    });
}

}  // namespace simulator::web
