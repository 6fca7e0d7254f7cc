#pragma once
// A server on the loopback address for one of the simulator's bridges: it listens on
// 127.0.0.1 only (never another address), lets one client in at a time and tells a second one
// that the bridge is taken before closing it, bounds what it reads and what waits to go out,
// and closes a client that sends nothing for the idle time or leaves a frame unfinished for the
// frame time. What the bytes mean is the protocol's (bridge_session.h).
//
// One I/O thread per server, waiting in poll() on the listening socket, the client and the
// wake-up; it never polls on a timer of its own beyond the two time-outs.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/result.h"
#include "simulator/bridges/bridge_session.h"
#include "simulator/bridges/client_channel.h"

namespace simulator::bridges {

struct ServerLimits {
    std::chrono::milliseconds idle = std::chrono::minutes(30);
    std::chrono::milliseconds frame = std::chrono::seconds(10);
    // How long a turned-away client has to read the notice before its socket is closed.
    std::chrono::milliseconds linger = std::chrono::seconds(2);
};

class LoopbackServer {
public:
    static constexpr const char* kHost = "127.0.0.1";

    LoopbackServer(BridgeProtocol& protocol, ServerLimits limits = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Binds to the port (0: any free one) and starts the I/O thread; the reason when it cannot.
    host::Result<void> start(int port);
    int port() const { return port_; }
    // Closes the client (with the protocol's goodbye), stops listening and joins the thread.
    void stop();

    // For tests and the log: connections let in, turned away, and closed by reason.
    std::uint32_t clientsAccepted() const { return accepted_.load(); }
    std::uint32_t clientsRefused() const { return refused_.load(); }
    std::vector<CloseReason> closes() const;

private:
    struct Lingering {
        int fd;
        std::chrono::steady_clock::time_point until;
    };

    void run();
    void acceptClients();
    void adopt(int fd);
    void refuse(int fd);
    void readClient();
    void writeClient();
    void closeClient(CloseReason reason);
    void serviceLingering(bool readable, std::size_t index);

    BridgeProtocol& protocol_;
    ServerLimits limits_;
    std::shared_ptr<Waker> waker_;
    int listenFd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};

    // The I/O thread's own.
    int clientFd_ = -1;
    std::shared_ptr<ClientChannel> channel_;
    std::unique_ptr<BridgeSession> session_;
    std::vector<std::uint8_t> out_;
    std::size_t outSent_ = 0;
    std::chrono::steady_clock::time_point lastHeard_{};
    std::chrono::steady_clock::time_point frameBegun_{};
    bool inFrame_ = false;
    std::vector<Lingering> lingering_;

    std::atomic<std::uint32_t> accepted_{0};
    std::atomic<std::uint32_t> refused_{0};
    mutable std::mutex closesMutex_;
    std::vector<CloseReason> closes_;
};

}  // namespace simulator::bridges
