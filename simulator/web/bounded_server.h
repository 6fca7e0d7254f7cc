#pragma once
// The HTTP library's server with the bounds it lacks, whatever its clients do:
// - every connection is read and written through a ConnectionStream: each request must arrive
//   whole within the request deadline (else 408 and the connection closes), every wait is
//   bounded by the patience, and an idle keep-alive connection closes after it;
// - connections beyond the most that ConnectionThreads serves are answered 503 at once, on
//   the accepting thread, and closed, never left waiting;
// - shutDown stops listening and wakes every connection's wait, so stopping is quick.
//
// The library serves a connection in a private virtual function (process_and_close_socket),
// which this class overrides; it then hands each request to the library's own reading,
// routing and answering (process_request), so every route behaves as before.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

#include <httplib.h>

namespace simulator::web {

struct ServerBounds {
    std::chrono::milliseconds patience{5000};
    std::chrono::milliseconds requestDeadline{10000};
    std::size_t mostConnections = 256;
};

class BoundedServer final : public httplib::Server {
public:
    explicit BoundedServer(ServerBounds bounds);
    ~BoundedServer() override;
    BoundedServer(const BoundedServer&) = delete;
    BoundedServer& operator=(const BoundedServer&) = delete;

    // Stops listening and ends every connection's wait at once (and those of connections
    // still to come). Unlike the library's stop, it also works before the listener has begun,
    // which would otherwise go on to wait in accept for good.
    void shutDown();
    // Connections being served now (those refused are not counted).
    std::size_t connections() const;
    // Waits up to `limit` until `count` connections are served; true when they are.
    bool awaitConnections(std::size_t count, std::chrono::milliseconds limit) const;

private:
    bool process_and_close_socket(socket_t socket) override;
    void serve(int socket);
    // Answers 503 without reading the request and closes.
    void refuse(int socket) const;

    const ServerBounds bounds_;
    // Readable once the server stops: every connection's wait includes it.
    int wake_ = -1;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::size_t serving_ = 0;
};

}  // namespace simulator::web
