#include "simulator/web/event_stream.h"

#include <httplib.h>

#include <algorithm>
#include <memory>
#include <string>

#include "simulator/web/event_hub.h"

namespace simulator::web {

namespace {

constexpr int kKeepAliveMs = 1000;

}  // namespace

void EventStream::install(httplib::Server& server, EventHub& events) {
    server.Get(
        "/api/events", [&events](const httplib::Request& request, httplib::Response& response) {
            response.set_header("Cache-Control", "no-store");
            // A listener coming back names the last event it had (the standard reconnection
            // header); the kept events after it are sent again.
            std::uint64_t start = events.newest();
            const std::string last = request.get_header_value("Last-Event-ID");
            if (!last.empty() && last.size() < 20 &&
                last.find_first_not_of("0123456789") == std::string::npos) {
                start = std::min<std::uint64_t>(std::stoull(last), start);
            }
            auto cursor = std::make_shared<std::uint64_t>(start);
            response.set_chunked_content_provider(
                "text/event-stream", [&events, cursor](std::size_t, httplib::DataSink& sink) {
                    const auto event = events.next(*cursor, kKeepAliveMs);
                    if (events.closed()) {
                        sink.done();
                        return false;
                    }
                    const std::string text = event ? "id: " + std::to_string(event->sequence) +
                                                         "\nevent: " + event->type +
                                                         "\ndata: " + event->json + "\n\n"
                                                   : std::string(": waiting\n\n");
                    return sink.write(text.data(), text.size());
                });
        });
}

}  // namespace simulator::web
