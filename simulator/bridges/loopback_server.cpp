/*
 * Serves one client at a time over loopback TCP. After start, a single thread in run owns the
 * client's socket, session and output buffer; other threads reach it through the waker, the
 * stopping flag and the channel. Each turn polls, reads into the session, lets it resume buffered
 * frames, writes, checks the reasons to close, and accepts newcomers last. Closing can happen in
 * any of the client steps and sets clientFd_ to -1, so each later step tests it again. Sockets
 * that were sent a last message linger for a while, being read and discarded, before they are
 * closed.
 */
#include "simulator/bridges/loopback_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace simulator::bridges {

namespace {

using Clock = std::chrono::steady_clock;

// What one read takes from a client: small, so a client cannot run far ahead of the simulation.
constexpr std::size_t kReadChunk = 4096;
// Turned-away clients waiting to read their notice, at most.
constexpr std::size_t kMostLingering = 8;

// Rounds up so that poll does not return just before the deadline and spin: 0.4 ms left gives 1,
// not 0. The cap of one day, 86,400,000 ms, keeps the value within an int; a longer wait just
// takes another turn.
int millisUntil(Clock::time_point when, Clock::time_point now) {
    if (when <= now) {
        return 0;
    }
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
    return static_cast<int>(std::min<long long>(ms, 24 * 3600 * 1000));
}

// One attempt that never blocks: what the socket does not take is dropped. MSG_NOSIGNAL keeps a
// vanished peer from raising SIGPIPE and ending the process.
void sendSome(int fd, const std::vector<std::uint8_t>& bytes) {
    if (!bytes.empty()) {
        [[maybe_unused]] const ssize_t sent =
            ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
}

}  // namespace

// These texts also reach clients, as framedGoodbye puts them in its frames.
const char* closeReasonText(CloseReason reason) {
    switch (reason) {
        case CloseReason::ClientLeft:
            return "the client left";
        case CloseReason::Malformed:
            return "the client broke the protocol";
        case CloseReason::Idle:
            return "the client sent nothing for too long";
        case CloseReason::FrameStalled:
            return "the client left a frame unfinished";
        case CloseReason::Requested:
            return "the simulator closed the connection";
        case CloseReason::Stopping:
            return "the simulator is stopping";
    }
    return "";
}

LoopbackServer::LoopbackServer(BridgeProtocol& protocol, ServerLimits limits)
    : protocol_(protocol), limits_(limits), waker_(std::make_shared<Waker>()) {}

LoopbackServer::~LoopbackServer() {
    stop();
}

host::Result<void> LoopbackServer::start(int port) {
    const std::string where = std::string(kHost) + ":" + std::to_string(port);
    if (!waker_->valid()) {
        return host::fail("cannot make the " + protocol_.name() +
                          " server's wake-up: " + std::strerror(errno));
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        return host::fail("cannot make a socket for the " + protocol_.name() + ": " +
                          std::strerror(errno));
    }
    const int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 4) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return host::fail("cannot listen on " + where + " for the " + protocol_.name() +
                          ": the port is taken or not allowed; choose another");
    }
    // With port 0 the system picks the port, so the real one is read back before port() can report
    // it.
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, since the thread uses the listening socket without a lock.
    thread_ = std::thread([this] { run(); });
    return {};
}

void LoopbackServer::stop() {
    // Makes a second stop, or one after a failed start, do nothing; the destructor relies on this.
    if (!thread_.joinable()) {
        return;
    }
    // Set before the wake-up, so the woken thread finds it true. The listening socket is closed
    // only after the join, because run still polls it until then.
    stopping_ = true;
    waker_->wake();
    thread_.join();
    ::close(listenFd_);
    listenFd_ = -1;
}

std::vector<CloseReason> LoopbackServer::closes() const {
    std::lock_guard lock(closesMutex_);
    return closes_;
}

void LoopbackServer::run() {
    std::vector<pollfd> fds;
    while (!stopping_) {
        const auto now = Clock::now();
        int timeout = -1;
        auto until = [&](Clock::time_point when) {
            const int ms = millisUntil(when, now);
            timeout = timeout < 0 ? ms : std::min(timeout, ms);
        };
        // The order is fixed: listener at 0, waker at 1, the client at 2 if there is one, then the
        // lingering sockets in the order of lingering_.
        fds.clear();
        fds.push_back({listenFd_, POLLIN, 0});
        fds.push_back({waker_->fd(), POLLIN, 0});
        if (clientFd_ >= 0) {
            if (out_.empty()) {
                channel_->takeOutput(out_);
                outSent_ = 0;
            }
            short events = POLLRDHUP;
            // Without POLLIN, unread bytes stay in the socket and TCP slows the client down while
            // the simulation is busy.
            if (channel_->acceptsInput()) {
                events |= POLLIN;
            }
            if (!out_.empty()) {
                events |= POLLOUT;
            }
            fds.push_back({clientFd_, events, 0});
            until(lastHeard_ + limits_.idle);
            if (inFrame_) {
                until(frameBegun_ + limits_.frame);
            }
        }
        const std::size_t firstLingering = fds.size();
        for (const Lingering& l : lingering_) {
            fds.push_back({l.fd, POLLIN, 0});
            until(l.until);
        }
        // An interrupted poll goes on with the turn: every revents was set to 0 above, so nothing
        // looks ready, but the time-outs are still checked.
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
            break;
        }
        if (stopping_) {
            break;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            waker_->drain();
        }
        // Backwards, so erasing an entry does not shift those still to visit, and before the
        // client's steps, which may append entries that have no pollfd this turn.
        for (std::size_t i = lingering_.size(); i-- > 0;) {
            serviceLingering((fds[firstLingering + i].revents & (POLLIN | POLLHUP | POLLERR)) != 0,
                             i);
        }
        if (clientFd_ >= 0) {
            const short revents = fds[2].revents;
            // A hang-up with data still to read goes to readClient first, so the client's last
            // bytes are not lost.
            if ((revents & (POLLHUP | POLLERR | POLLRDHUP)) != 0 && (revents & POLLIN) == 0) {
                closeClient(CloseReason::ClientLeft);
            } else if ((revents & POLLIN) != 0) {
                readClient();
            }
        }
        // Finished work can make room without any new bytes arriving, so frames already buffered
        // are taken up here.
        if (clientFd_ >= 0 && channel_->acceptsInput() && !session_->resume()) {
            closeClient(CloseReason::Malformed);
        }
        if (clientFd_ >= 0) {
            writeClient();
        }
        if (clientFd_ >= 0) {
            const auto later = Clock::now();
            if (channel_->closeRequested() && out_.empty() && channel_->outputWaiting() == 0) {
                closeClient(CloseReason::Requested);
            } else if (inFrame_ && later >= frameBegun_ + limits_.frame) {
                closeClient(CloseReason::FrameStalled);
            } else if (later >= lastHeard_ + limits_.idle) {
                closeClient(CloseReason::Idle);
            }
        }
        // Last, so that a place freed in this turn goes to a waiting client, and fds[2] is never
        // taken for a newcomer's.
        if ((fds[0].revents & POLLIN) != 0) {
            acceptClients();
        }
    }
    // The client gets its goodbye, but its socket is closed just below without the linger time.
    if (clientFd_ >= 0) {
        closeClient(CloseReason::Stopping);
    }
    for (const Lingering& l : lingering_) {
        ::close(l.fd);
    }
    lingering_.clear();
}

void LoopbackServer::acceptClients() {
    // Empties the queue: with no client and two connections waiting, the first is adopted and the
    // second refused.
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            return;
        }
        if (clientFd_ >= 0) {
            refuse(fd);
        } else {
            adopt(fd);
        }
    }
}

void LoopbackServer::adopt(int fd) {
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    clientFd_ = fd;
    // A new channel for each client keeps late answers to the previous one out of this connection.
    channel_ =
        std::make_shared<ClientChannel>(waker_, protocol_.outputLimit(), protocol_.workLimit());
    out_.clear();
    outSent_ = 0;
    lastHeard_ = Clock::now();
    inFrame_ = false;
    ++accepted_;
    session_ = protocol_.open(channel_);
}

void LoopbackServer::refuse(int fd) {
    ++refused_;
    sendSome(fd, protocol_.busyNotice());
    ::shutdown(fd, SHUT_WR);
    if (lingering_.size() >= kMostLingering) {
        ::close(fd);
        return;
    }
    // Closing a socket with unread bytes resets it and may destroy the notice on its way: read
    // what the client sends until it closes or its time is up.
    lingering_.push_back({fd, Clock::now() + limits_.linger});
}

void LoopbackServer::serviceLingering(bool readable, std::size_t index) {
    Lingering& l = lingering_[index];
    bool done = Clock::now() >= l.until;
    if (readable) {
        std::array<std::uint8_t, 512> sink;
        const ssize_t got = ::recv(l.fd, sink.data(), sink.size(), MSG_DONTWAIT);
        // Ends on the deadline even if the client keeps sending, so it cannot hold its place in
        // the list.
        done = done || got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }
    if (done) {
        ::close(l.fd);
        lingering_.erase(lingering_.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void LoopbackServer::readClient() {
    std::array<std::uint8_t, kReadChunk> buffer;
    const ssize_t got = ::recv(clientFd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (got == 0) {
        closeClient(CloseReason::ClientLeft);
        return;
    }
    if (got < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            closeClient(CloseReason::ClientLeft);
        }
        return;
    }
    lastHeard_ = Clock::now();
    if (!session_->received(std::span(buffer.data(), static_cast<std::size_t>(got)))) {
        // The session is gone after this, so the return must come before midFrame is asked.
        closeClient(CloseReason::Malformed);
        return;
    }
    const bool midFrame = session_->midFrame();
    // The frame clock starts when bytes are first left over, and later reads that still leave some
    // do not restart it: begun at 0 s and fed again at 9 s, a frame is still due by 10 s under the
    // default limit.
    if (midFrame && !inFrame_) {
        frameBegun_ = lastHeard_;
    }
    inFrame_ = midFrame;
}

void LoopbackServer::writeClient() {
    if (outSent_ >= out_.size()) {
        return;
    }
    const ssize_t sent = ::send(clientFd_, out_.data() + outSent_, out_.size() - outSent_,
                                MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            closeClient(CloseReason::ClientLeft);
        }
        return;
    }
    // A partial send keeps its place: if 600 of 1000 bytes go, the next send starts at 600.
    // Clearing out_ at the end lets run fetch more from the channel.
    outSent_ += static_cast<std::size_t>(sent);
    if (outSent_ == out_.size()) {
        out_.clear();
        outSent_ = 0;
    }
}

void LoopbackServer::closeClient(CloseReason reason) {
    // Recorded first: a client that sees the connection end may ask at once why.
    {
        std::lock_guard lock(closesMutex_);
        closes_.push_back(reason);
    }
    if (reason != CloseReason::ClientLeft) {
        // What is still queued goes first, then the goodbye, as far as the socket takes them.
        std::vector<std::uint8_t> last(out_.begin() + static_cast<std::ptrdiff_t>(outSent_),
                                       out_.end());
        // Only a requested close also sends what waits in the channel, which may include a
        // goodbye; for other reasons that output is dropped.
        if (reason == CloseReason::Requested) {
            channel_->takeOutput(last);
        }
        const auto goodbye = protocol_.goodbye(reason);
        last.insert(last.end(), goodbye.begin(), goodbye.end());
        sendSome(clientFd_, last);
        ::shutdown(clientFd_, SHUT_WR);
    }
    // The session lets go of the simulation's side first, while the channel still stands.
    session_.reset();
    channel_->disconnected();
    channel_.reset();
    out_.clear();
    outSent_ = 0;
    inFrame_ = false;
    if (reason == CloseReason::ClientLeft || lingering_.size() >= kMostLingering) {
        ::close(clientFd_);
    } else {
        // As for a turned-away client: the goodbye must not be lost to a reset.
        lingering_.push_back({clientFd_, Clock::now() + limits_.linger});
    }
    clientFd_ = -1;
}

}  // namespace simulator::bridges
