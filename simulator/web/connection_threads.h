#pragma once
// The server's connections, each on a thread of its own instead of a fixed pool: an open event
// stream, a page's keep-alive connection or a slow client each hold one thread, and none of
// them makes another connection wait, as they would for a free worker of a pool sized by the
// cores.
//
// At most kMostThreads connections are served at once. One beyond (or one that comes while the
// server stops) is run at once on the accepting thread with beyondTheMost() true: the server
// answers it 503 without reading it and closes it, so nothing waits for a thread and nothing
// piles up. Threads that have ended are joined as new connections come; shutdown joins the rest.
#include <condition_variable>
#include <cstddef>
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

    // True while a connection beyond the most is run, on the accepting thread.
    static bool beyondTheMost();

private:
    struct Worker {
        std::thread thread;
        bool ended = false;
    };

    void joinEnded();

    const std::size_t mostThreads_;
    std::mutex mutex_;
    std::condition_variable allEnded_;
    std::list<Worker> workers_;
    std::size_t serving_ = 0;
    bool shutDown_ = false;
};

}  // namespace simulator::web
