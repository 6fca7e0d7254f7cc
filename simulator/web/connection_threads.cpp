#include "simulator/web/connection_threads.h"

#include <utility>

namespace simulator::web {

ConnectionThreads::~ConnectionThreads() {
    shutdown();
}

void ConnectionThreads::enqueue(std::function<void()> connection) {
    std::unique_lock lock(mutex_);
    if (shutDown_) {
        // The listener is stopping: the connection is closed at once, here.
        lock.unlock();
        connection();
        return;
    }
    joinEnded();
    if (serving_ >= mostThreads_) {
        waiting_.push_back(std::move(connection));
        return;
    }
    ++serving_;
    Worker& worker = workers_.emplace_back();
    worker.thread = std::thread([this, &worker, first = std::move(connection)]() mutable {
        serve(worker, std::move(first));
    });
}

void ConnectionThreads::serve(Worker& worker, std::function<void()> connection) {
    for (;;) {
        connection();
        std::lock_guard lock(mutex_);
        if (waiting_.empty()) {
            --serving_;
            worker.ended = true;
            allEnded_.notify_all();
            return;
        }
        connection = std::move(waiting_.front());
        waiting_.pop_front();
    }
}

void ConnectionThreads::joinEnded() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->ended) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void ConnectionThreads::shutdown() {
    std::unique_lock lock(mutex_);
    shutDown_ = true;
    allEnded_.wait(lock, [this] { return serving_ == 0; });
    joinEnded();
}

}  // namespace simulator::web
