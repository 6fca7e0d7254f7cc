#pragma once
// One connection's socket as the HTTP library reads and writes it, in place of the library's
// own stream, for two bounds the library lacks:
// - a whole-request deadline: a request's head and body must arrive within it of the request's
//   first byte. The library's read time-out counts from the last byte only, so a client that
//   sends a byte every few seconds would keep its connection (and its thread) for ever;
// - a wake-up: every wait also ends when the server stops (its wake descriptor turns
//   readable), so stopping does not wait out idle connections.
// Each wait for the socket is bounded by the server's patience as well. Writes never block
// longer than that either: a client that takes nothing is let go.
//
// Once a request's deadline has passed, reads and writes fail: the library's own answer (400)
// is not sent, and the server answers 408 itself (timedOut).
#include <array>
#include <chrono>
#include <cstddef>
#include <string>

#include <httplib.h>

namespace simulator::web {

class ConnectionStream final : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    ConnectionStream(int socket, int wakeDescriptor, std::chrono::milliseconds patience);

    // Waits, up to `idle`, for the first byte of the next request; false when none came, the
    // server is stopping or the connection failed.
    bool awaitRequest(std::chrono::milliseconds idle);
    // A request begins: all of it must arrive within `deadline` from now.
    void beginRequest(std::chrono::milliseconds deadline);
    bool timedOut() const { return timedOut_; }
    // Sends `bytes` whatever the deadline (the server's own answer), within the patience.
    bool sendAnyway(const std::string& bytes);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

private:
    // Waits until the socket is ready for `events` or `until` passes; false on time-out, a
    // stop or an error.
    bool await(short events, Clock::time_point until) const;
    // The end of a wait for the request's bytes: the patience, or the deadline when sooner.
    Clock::time_point readLimit() const;
    ssize_t sendSome(const char* ptr, size_t size);

    int socket_;
    int wake_;
    std::chrono::milliseconds patience_;
    Clock::time_point deadline_ = Clock::time_point::max();
    bool timedOut_ = false;
    std::array<char, 4096> buffer_{};
    std::size_t bufferStart_ = 0;
    std::size_t bufferEnd_ = 0;
};

}  // namespace simulator::web
