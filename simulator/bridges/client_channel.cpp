/*
 * Passes bytes and work counts between two threads: push queues output and workDone gives back
 * work units, takeOutput empties the queue, and a shared eventfd wakes the I/O thread. The mutex
 * guards the queue and the close reason, while the flags and the work count are atomics. Once
 * disconnected has run, the channel stays closed.
 */
#include "simulator/bridges/client_channel.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

namespace simulator::bridges {

Waker::Waker() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Waker::~Waker() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void Waker::wake() {
    const std::uint64_t one = 1;
    // A full counter already says "wake up"; nothing else can go wrong with an eventfd.
    [[maybe_unused]] const ssize_t written = ::write(fd_, &one, sizeof one);
}

void Waker::drain() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(fd_, &count, sizeof count);
}

ClientChannel::ClientChannel(std::shared_ptr<Waker> waker, std::size_t outputLimit,
                             std::size_t workLimit)
    : waker_(std::move(waker)), outputLimit_(outputLimit), workLimit_(workLimit) {}

bool ClientChannel::push(std::span<const std::uint8_t> bytes) {
    {
        std::lock_guard lock(mutex_);
        // Tested under the lock that disconnected takes, so no push can refill the queue after it
        // was cleared. Filling it to exactly outputLimit_ is allowed.
        if (!connected_.load() || output_.size() + bytes.size() > outputLimit_) {
            return false;
        }
        output_.insert(output_.end(), bytes.begin(), bytes.end());
    }
    waker_->wake();
    return true;
}

void ClientChannel::closeAfterOutput(std::string why) {
    {
        std::lock_guard lock(mutex_);
        if (closeRequested_.load()) {
            return;
        }
        // The reason goes in before the flag, so a thread that sees the flag finds it; a second
        // request keeps the first reason.
        closeReason_ = std::move(why);
        closeRequested_ = true;
    }
    waker_->wake();
}

std::string ClientChannel::closeReason() const {
    std::lock_guard lock(mutex_);
    return closeReason_;
}

void ClientChannel::takeOutput(std::vector<std::uint8_t>& out) {
    std::lock_guard lock(mutex_);
    out.insert(out.end(), output_.begin(), output_.end());
    output_.clear();
}

void ClientChannel::disconnected() {
    std::lock_guard lock(mutex_);
    connected_ = false;
    output_.clear();
    output_.shrink_to_fit();
}

void ClientChannel::workDone(std::size_t units) {
    std::size_t before = work_.load();
    // Clamped so the unsigned count cannot wrap: with 3 units out, workDone(5) leaves 0. A failed
    // exchange reloads before and tries again.
    while (!work_.compare_exchange_weak(before, before - std::min(before, units))) {
    }
    waker_->wake();
}

std::size_t ClientChannel::outputWaiting() const {
    std::lock_guard lock(mutex_);
    return output_.size();
}

}  // namespace simulator::bridges
