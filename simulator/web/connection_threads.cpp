/*
 * Runs each connection on its own thread and counts those being served under the mutex.
 * Connections over the limit, or after shutdown has begun, run on the caller's thread with the
 * thread's refusing flag set.
 */
#include "simulator/web/connection_threads.h"

#include <system_error>

namespace simulator::web {

namespace {

// Per thread, so workers serving at the same moment still read false.
thread_local bool refusing = false;

}  // namespace

ConnectionThreads::~ConnectionThreads() {
    shutdown();
}

bool ConnectionThreads::beyondTheMost() {
    return refusing;
}

void ConnectionThreads::enqueue(std::function<void()> connection) {
    std::unique_lock lock(mutex_);
    joinEnded();
    if (shutDown_ || serving_ >= mostThreads_) {
        lock.unlock();
        refusing = true;
        connection();
        refusing = false;
        return;
    }
    ++serving_;
    // A list keeps its elements in place, so the thread's reference stays good while others come
    // and go.
    Worker& worker = workers_.emplace_back();
    try {
        // The connection is copied, not moved, so the catch below can still run it.
        worker.thread = std::thread([this, &worker, first = connection] {
            first();
            std::lock_guard ended(mutex_);
            --serving_;
            worker.ended = true;
            allEnded_.notify_all();
        });
    } catch (const std::system_error&) {
        // No thread to be had (the system's limit): refused as one beyond the most.
        --serving_;
        workers_.pop_back();
        lock.unlock();
        refusing = true;
        connection();
        refusing = false;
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
