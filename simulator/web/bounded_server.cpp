#include "simulator/web/bounded_server.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "simulator/web/api_reply.h"
#include "simulator/web/connection_stream.h"
#include "simulator/web/connection_threads.h"

namespace simulator::web {

namespace {

const char* reason(int status) {
    switch (status) {
        case 408:
            return "Request Timeout";
        case 503:
            return "Service Unavailable";
        default:
            return "Error";
    }
}

// An error answer written by the server itself, outside the library: the connection closes
// after it.
std::string closingAnswer(int status, const std::string& text) {
    const ApiReply reply = ApiReply::error(status, text);
    std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) +
                         "\r\nContent-Type: " + reply.contentType +
                         "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                         "\r\nCache-Control: no-store\r\nConnection: close\r\n";
    if (status == 503) {
        answer += "Retry-After: 5\r\n";
    }
    return answer + "\r\n" + reply.body;
}

std::string seconds(std::chrono::milliseconds time) {
    const auto ms = time.count();
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

void closeSocket(int socket) {
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

}  // namespace

BoundedServer::BoundedServer(ServerBounds bounds)
    : bounds_(bounds), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    new_task_queue = [most = bounds_.mostConnections] { return new ConnectionThreads(most); };
    set_read_timeout(bounds_.patience);
    set_write_timeout(bounds_.patience);
}

BoundedServer::~BoundedServer() {
    if (wake_ >= 0) {
        ::close(wake_);
    }
}

void BoundedServer::shutDown() {
    // What the library's stop does, whether its listener runs yet or not: the listener loop
    // ends when it finds no socket, or when its accept fails on the socket shut.
    if (const socket_t listening = svr_sock_.exchange(INVALID_SOCKET);
        listening != INVALID_SOCKET) {
        closeSocket(listening);
    }
    const std::uint64_t one = 1;
    if (wake_ >= 0 && ::write(wake_, &one, sizeof one) < 0) {
        // Written once before; it stays readable.
    }
}

std::size_t BoundedServer::connections() const {
    std::lock_guard lock(mutex_);
    return serving_;
}

bool BoundedServer::awaitConnections(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return serving_ == count; });
}

bool BoundedServer::process_and_close_socket(socket_t socket) {
    if (ConnectionThreads::beyondTheMost()) {
        refuse(socket);
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        ++serving_;
    }
    changed_.notify_all();
    serve(socket);
    closeSocket(socket);
    {
        std::lock_guard lock(mutex_);
        --serving_;
    }
    changed_.notify_all();
    return true;
}

void BoundedServer::serve(int socket) {
    ConnectionStream stream(socket, wake_, bounds_.patience);
    const auto idle = std::max(bounds_.patience, std::chrono::milliseconds(1));
    for (std::size_t left = std::max<std::size_t>(keep_alive_max_count_, 1); left > 0; --left) {
        if (svr_sock_ == INVALID_SOCKET || !stream.awaitRequest(idle)) {
            return;
        }
        stream.beginRequest(bounds_.requestDeadline);
        bool closed = false;
        const bool answered = process_request(stream, left == 1, closed, nullptr);
        if (stream.timedOut()) {
            stream.sendAnyway(closingAnswer(
                408, "the request did not arrive whole within " + seconds(bounds_.requestDeadline) +
                         ", the most a request may take"));
            return;
        }
        if (!answered || closed) {
            return;
        }
    }
}

void BoundedServer::refuse(int socket) const {
    const std::string answer = closingAnswer(
        503, "the simulator already serves " + std::to_string(bounds_.mostConnections) +
                 " connections, the most it takes; try again in a moment");
    // A fresh socket's buffer takes the few bytes at once; nothing here waits.
    if (::send(socket, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0) {
        // The client went already.
    }
    // What the client sent already is taken, so the close does not reset the connection
    // (which could lose the answer).
    char discard[4096];
    while (::recv(socket, discard, sizeof discard, MSG_DONTWAIT) > 0) {
    }
    closeSocket(socket);
}

}  // namespace simulator::web
