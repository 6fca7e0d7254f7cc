#pragma once
// What one client's connection shares between the server's I/O thread and the simulation's
// side of a bridge: the bytes going out to the client, the work handed to the simulation and
// not yet done (so the I/O thread stops reading while it is behind), and a request to close
// once everything queued has gone out.
//
// Every member is safe from any thread. The simulation's side pushes and finishes work on the
// simulation's host thread; the I/O thread takes the bytes and is woken through the server's wake-up when
// anything changes. Once the client is gone, pushes are dropped.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace simulator::bridges {

// The server's wake-up: an eventfd its I/O thread polls. Shared by the server and its channels,
// so a late push from the simulation never writes to a descriptor that is gone.
class Waker {
public:
    Waker();
    ~Waker();
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    void wake();
    // Empties the counter (the I/O thread, after poll said it is readable).
    void drain();

private:
    int fd_ = -1;
};

class ClientChannel {
public:
    // At most `outputLimit` bytes wait to go out; at most `workLimit` units of work (bytes for
    // the serial bridge, requests for the framed ones) may be handed to the simulation at once.
    ClientChannel(std::shared_ptr<Waker> waker, std::size_t outputLimit, std::size_t workLimit);

    // --- Either side. ---
    // False, with nothing queued, when the bytes would pass the limit or the client is gone.
    bool push(std::span<const std::uint8_t> bytes);
    // Closes the connection once what is queued has gone out; `why` is for the server's log.
    void closeAfterOutput(std::string why);
    bool connected() const { return connected_.load(); }

    // --- The I/O thread. ---
    void takeOutput(std::vector<std::uint8_t>& out);
    bool closeRequested() const { return closeRequested_.load(); }
    std::string closeReason() const;
    void disconnected();
    // The session hands work to the simulation.
    void workHanded(std::size_t units) { work_ += units; }
    bool acceptsInput() const { return work_.load() < workLimit_; }

    // --- The simulation's side. ---
    // Work handed over is done: the I/O thread may read again.
    void workDone(std::size_t units);
    std::size_t outputWaiting() const;

private:
    std::shared_ptr<Waker> waker_;
    const std::size_t outputLimit_;
    const std::size_t workLimit_;
    mutable std::mutex mutex_;
    std::vector<std::uint8_t> output_;
    std::string closeReason_;
    std::atomic<std::size_t> work_{0};
    std::atomic<bool> connected_{true};
    std::atomic<bool> closeRequested_{false};
};

}  // namespace simulator::bridges
