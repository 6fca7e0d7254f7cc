/*
 * Puts a small read buffer in front of a socket and bounds each wait with poll. Reads and writes
 * alike wait in await, which watches the socket and the wake descriptor together. Reads wait until
 * readLimit, writes for the patience alone. beginRequest has to come before a request's reads,
 * since it sets the deadline and clears timedOut_; once that flag is set, read and write fail,
 * while sendAnyway still sends.
 */
#include "simulator/web/connection_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace simulator::web {

namespace {

// The address and port of either end of the socket.
void describe(int socket, bool remote, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    // Only IPv4 is described: for another family, or when the call fails, ip and port keep what
    // the caller put in them.
    if ((remote ? ::getpeername(socket, raw, &length) : ::getsockname(socket, raw, &length)) != 0 ||
        address.ss_family != AF_INET) {
        return;
    }
    const auto& inet = reinterpret_cast<const sockaddr_in&>(address);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &inet.sin_addr, text, sizeof text);
    ip = text;
    port = ntohs(inet.sin_port);
}

}  // namespace

ConnectionStream::ConnectionStream(int socket, int wakeDescriptor,
                                   std::chrono::milliseconds patience)
    : socket_(socket), wake_(wakeDescriptor), patience_(patience) {}

bool ConnectionStream::await(short events, Clock::time_point until) const {
    for (;;) {
        // Rounded up, so 0.4 ms left waits 1 ms; rounded down it would be 0 and end the wait
        // early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd wanted[2] = {{socket_, events, 0}, {wake_, POLLIN, 0}};
        const int ready = ::poll(wanted, 2, static_cast<int>(std::min<std::int64_t>(
                                                 left.count(), std::int64_t{1} << 30)));
        // A signal only restarts the loop, which works out the time left afresh, so interruptions
        // do not lengthen the wait.
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // The wake descriptor is looked at before the socket, so a stop wins even when bytes are
        // ready.
        if (ready <= 0 || (wanted[1].revents & POLLIN) != 0) {
            return false;
        }
        // An error or hang-up counts as ready: the read or write that follows tells which.
        return wanted[0].revents != 0;
    }
}

bool ConnectionStream::awaitRequest(std::chrono::milliseconds idle) {
    // Bytes already buffered, such as a request sent right behind the last one, no longer show in
    // poll.
    return bufferStart_ < bufferEnd_ || await(POLLIN, Clock::now() + idle);
}

void ConnectionStream::beginRequest(std::chrono::milliseconds deadline) {
    deadline_ = Clock::now() + deadline;
    timedOut_ = false;
}

ConnectionStream::Clock::time_point ConnectionStream::readLimit() const {
    return std::min(deadline_, Clock::now() + patience_);
}

bool ConnectionStream::is_readable() const {
    return bufferStart_ < bufferEnd_ || (!timedOut_ && await(POLLIN, readLimit()));
}

bool ConnectionStream::is_writable() const {
    return !timedOut_ && await(POLLOUT, Clock::now() + patience_);
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (timedOut_) {
        return -1;
    }
    if (bufferStart_ == bufferEnd_) {
        if (!await(POLLIN, readLimit())) {
            // With a deadline of 10 s and a patience of 5 s, silence from the start fails at 5 s
            // with timedOut_ still false; bytes at 4 s and 8 s, then silence, fail at 10 s with it
            // true.
            timedOut_ = Clock::now() >= deadline_;
            return -1;
        }
        const ssize_t got = ::recv(socket_, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
        if (got <= 0) {
            return got;
        }
        bufferStart_ = 0;
        bufferEnd_ = static_cast<std::size_t>(got);
    }
    const std::size_t taken = std::min(size, bufferEnd_ - bufferStart_);
    std::memcpy(ptr, buffer_.data() + bufferStart_, taken);
    bufferStart_ += taken;
    return static_cast<ssize_t>(taken);
}

ssize_t ConnectionStream::sendSome(const char* ptr, size_t size) {
    if (!await(POLLOUT, Clock::now() + patience_)) {
        return -1;
    }
    const ssize_t sent = ::send(socket_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    // Zero means nothing was taken this time, not a failure, so sendAnyway tries the same bytes
    // again.
    return sent < 0 && (errno == EAGAIN || errno == EINTR) ? 0 : sent;
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    return timedOut_ ? -1 : sendSome(ptr, size);
}

bool ConnectionStream::sendAnyway(const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t sent = sendSome(bytes.data() + at, bytes.size() - at);
        if (sent < 0) {
            return false;
        }
        at += static_cast<std::size_t>(sent);
    }
    return true;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    describe(socket_, true, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    describe(socket_, false, ip, port);
}

}  // namespace simulator::web
