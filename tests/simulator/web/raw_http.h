#pragma once
// A plain TCP connection to the server, for requests written byte for byte as a hostile page,
// a slow client or an odd tool would send them, and answers read as they come. Every wait is
// bounded.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

namespace talvik::testing {

class RawConnection {
public:
    // `receiveBuffer` (bytes, 0: the system's) set small makes a client that does not read fill
    // up soon.
    explicit RawConnection(int port, int receiveBuffer = 0)
        : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        if (receiveBuffer > 0) {
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<const sockaddr*>(&address),
                                           sizeof address) == 0;
    }
    ~RawConnection() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }

    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // What arrives until `done` holds for it, the server closes, or `limit` passes.
    template <class Done>
    std::string readUntil(Done done, std::chrono::milliseconds limit) {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (!done(received_)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                giveUp - std::chrono::steady_clock::now());
            pollfd wanted{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&wanted, 1, static_cast<int>(left.count())) <= 0) {
                break;
            }
            char buffer[4096];
            const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0) {
                closed_ = true;
                break;
            }
            received_.append(buffer, static_cast<std::size_t>(got));
        }
        return received_;
    }
    // The answer's status line and headers.
    std::string readHead(std::chrono::milliseconds limit) {
        const std::string text = readUntil(
            [](const std::string& got) { return got.find("\r\n\r\n") != std::string::npos; },
            limit);
        const auto end = text.find("\r\n\r\n");
        return end == std::string::npos ? std::string() : text.substr(0, end + 2);
    }
    // Everything until the server closes the connection; true when it did within `limit`.
    bool awaitClose(std::chrono::milliseconds limit) {
        readUntil([this](const std::string&) { return closed_; }, limit);
        return closed_;
    }
    const std::string& received() const { return received_; }

    // The status of an answer's head; 0 when there is none.
    static int status(const std::string& head) {
        return head.starts_with("HTTP/1.1 ") ? std::atoi(head.c_str() + 9) : 0;
    }
    // A header's value in an answer's head, case of the name as sent.
    static std::string header(const std::string& head, std::string_view name) {
        const std::string key = "\r\n" + std::string(name) + ": ";
        const auto at = head.find(key);
        if (at == std::string::npos) {
            return {};
        }
        const auto start = at + key.size();
        return head.substr(start, head.find("\r\n", start) - start);
    }

private:
    int fd_;
    bool connected_ = false;
    bool closed_ = false;
    std::string received_;
};

}  // namespace talvik::testing
