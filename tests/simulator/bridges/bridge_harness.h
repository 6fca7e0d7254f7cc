#pragma once
// The interactive simulator's bridges on a simulation that runs paced on a host thread of its own,
// and a small socket client of our own, for tests that speak to the bridges over real loopback
// connections. Every wait is bounded; nothing sleeps on the wall clock.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/kit_simulation.h"
#include "simulator/bridges/bridges.h"

namespace simulator::bridges::testing {

// Virtual time runs this many times faster than the wall clock.
inline constexpr double kTestPace = 20.0;
inline constexpr auto kWait = std::chrono::seconds(10);

// A simulation runs only on the host thread that made it, so the harness makes the simulation
// and its bridges on a host thread of its own and runs them there, paced; the test's thread
// reaches the simulation only through onDriver (and the bridges' ports and counters, which are
// safe from any thread once started).
class BridgeHarness {
public:
    using Prepare = std::function<void(kit::KitSimulation&)>;

    explicit BridgeHarness(const BridgeOptions& options, double pace = kTestPace)
        : options_(options), pace_(pace) {}
    ~BridgeHarness() { stopRunning(); }
    BridgeHarness(const BridgeHarness&) = delete;
    BridgeHarness& operator=(const BridgeHarness&) = delete;

    // Makes the simulation on the harness's thread, runs `prepare` there (before any server
    // listens, in virtual time unpaced), starts the servers and the paced run. False when a
    // server cannot listen.
    bool start(const Prepare& prepare = {}) {
        std::promise<bool> started;
        auto result = started.get_future();
        running_ = std::thread([this, &prepare, &started] { host(prepare, started); });
        if (result.get()) {
            return true;
        }
        running_.join();
        return false;
    }
    // Ends the paced run, stops the servers and destroys the simulation, on its own thread.
    // Nothing may be asked of the simulation after this.
    void stopRunning() {
        if (!running_.joinable()) {
            return;
        }
        // The stop goes through the queue, and the thread destroys the simulation only once
        // this post has returned.
        simulation_->scheduler().post([this] { stop_ = true; });
        released_.set_value();
        running_.join();
    }

    // Runs `work` on the simulation's thread, between slices, and waits for it.
    template <class Work>
    auto onDriver(Work work) -> decltype(work()) {
        using Result = decltype(work());
        std::promise<Result> promise;
        auto future = promise.get_future();
        simulation_->scheduler().post([&] {
            if constexpr (std::is_void_v<Result>) {
                work();
                promise.set_value();
            } else {
                promise.set_value(work());
            }
        });
        return future.get();
    }
    // Polls `condition` on the driver, between slices, until it holds or the wait ends.
    bool waitOnDriver(const std::function<bool()>& condition) {
        const auto until = std::chrono::steady_clock::now() + kWait;
        while (std::chrono::steady_clock::now() < until) {
            if (onDriver(condition)) {
                return true;
            }
            std::this_thread::yield();
        }
        return false;
    }

    // Only on the simulation's thread: inside onDriver's work or `prepare`.
    kit::KitSimulation& simulation() { return *simulation_; }
    Bridges& bridges() { return *bridges_; }
    // Waits until `server` has closed `count` connections (a client's leaving seen included).
    static bool waitForCloses(const LoopbackServer* server, std::size_t count) {
        const auto until = std::chrono::steady_clock::now() + kWait;
        while (server->closes().size() < count) {
            if (std::chrono::steady_clock::now() >= until) {
                return false;
            }
            std::this_thread::yield();
        }
        return true;
    }

private:
    void host(const Prepare& prepare, std::promise<bool>& started) {
        simulation_ = std::make_unique<kit::KitSimulation>();
        if (prepare) {
            prepare(*simulation_);
        }
        bridges_ = std::make_unique<Bridges>(*simulation_, options_);
        std::ostringstream out;
        const bool listening = static_cast<bool>(bridges_->start(out));
        started.set_value(listening);
        if (listening) {
            simulation_->scheduler().runPaced([this] { return stop_.load(); }, pace_);
        }
        // The servers' last words to the simulation are taken before the bridges go.
        bridges_->stop();
        bridges_.reset();
        if (listening) {
            released_.get_future().wait();
        }
        simulation_.reset();
    }

    BridgeOptions options_;
    double pace_;
    std::unique_ptr<kit::KitSimulation> simulation_;
    std::unique_ptr<Bridges> bridges_;
    std::thread running_;
    std::atomic<bool> stop_{false};
    std::promise<void> released_;
};

// A TCP client of our own on 127.0.0.1.
class TestClient {
public:
    TestClient() = default;
    explicit TestClient(int port, const char* host = "127.0.0.1") { connectTo(port, host); }
    ~TestClient() { close(); }
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool connectTo(int port, const char* host = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, host, &address.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        return connected_;
    }
    bool connected() const { return connected_; }
    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    bool send(std::span<const std::uint8_t> bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    bool send(std::string_view text) {
        return send(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }

    // Reads until `enough` says the bytes so far suffice, the server closes or the wait ends.
    std::vector<std::uint8_t> readUntil(
        const std::function<bool(const std::vector<std::uint8_t>&)>& enough) {
        const auto until = std::chrono::steady_clock::now() + kWait;
        while (!enough(received_) && !closed_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                break;
            }
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                break;
            }
            std::uint8_t buffer[4096];
            const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0) {
                closed_ = true;
                break;
            }
            received_.insert(received_.end(), buffer, buffer + got);
        }
        return received_;
    }
    // Waits until the server has closed the connection; true when it did within the wait.
    bool waitForClose() {
        readUntil([](const auto&) { return false; });
        return closed_;
    }
    bool closedByServer() const { return closed_; }
    // Drops the first `count` bytes received.
    void consume(std::size_t count) {
        received_.erase(received_.begin(),
                        received_.begin() + static_cast<std::ptrdiff_t>(
                                                std::min(count, received_.size())));
    }
    const std::vector<std::uint8_t>& received() const { return received_; }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    std::vector<std::uint8_t> received_;
};

}  // namespace simulator::bridges::testing
