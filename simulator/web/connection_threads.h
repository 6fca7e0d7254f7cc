#pragma once
// The server's connections, each on a thread of its own instead of a fixed pool: an open event
// stream, a page's keep-alive connection or a client that sends half a request and stops each
// hold one thread, and none of them makes another connection wait, as they would for a free
// worker of a pool sized by the cores.
//
// At most kMostThreads connections are served at once; one beyond waits for the first to end
// (each ends within the server's time-outs, or when it finishes streaming). Threads that have
// ended are joined as new connections come; shutdown joins the rest.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

#include <httplib.h>

namespace simulator::web {

class ConnectionThreads final : public httplib::TaskQueue {
public:
    static constexpr std::size_t kMostThreads = 256;

    explicit ConnectionThreads(std::size_t mostThreads = kMostThreads)
        : mostThreads_(mostThreads) {}
    ~ConnectionThreads() override;

    void enqueue(std::function<void()> connection) override;
    // Waits for every connection to end; none is taken afterwards.
    void shutdown() override;

private:
    struct Worker {
        std::thread thread;
        bool ended = false;
    };

    // The worker's loop: its first connection, then those that waited, until none is left.
    void serve(Worker& worker, std::function<void()> connection);
    void joinEnded();

    const std::size_t mostThreads_;
    std::mutex mutex_;
    std::condition_variable allEnded_;
    std::list<Worker> workers_;
    std::deque<std::function<void()>> waiting_;
    std::size_t serving_ = 0;
    bool shutDown_ = false;
};

}  // namespace simulator::web
