#pragma once
// The cradle link between the PC and the handheld: whether the handheld sits in the cradle,
// how long a connection takes to come up, how fast bytes move, and the faults it takes.
//
// Control face (tests, the simulator): cradle and uncradle; the connection delay; the speed in
// bytes per second (0, the default, moves bytes at once); an unplug at a moment of virtual time
// or after a number of bytes; a failing call of a given kind; the bytes moved so far.
//
// Session face (RapiService, one per PC program): the handheld it reaches, the faults to take,
// and carrying bytes, which blocks the calling thread for the bytes' time at the link's speed
// and ends early when the handheld leaves the cradle meanwhile.
//
// Everything is touched only by whoever runs in the simulation: a simulated thread, a timer or
// the driver.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "sim/kernel/kernel_object.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/sim_thread.h"
#include "sim/kernel/timer.h"
#include "sim/link/link_session.h"
#include "sim/link/linked_device.h"
#include "sim/link/rapi_call.h"

namespace sim::link {

class CradleLink {
public:
    static constexpr kernel::Micros kDefaultConnectDelay = kernel::millis(300);

    CradleLink(kernel::Scheduler& scheduler, LinkedDevice& device);
    ~CradleLink();
    CradleLink(const CradleLink&) = delete;
    CradleLink& operator=(const CradleLink&) = delete;

    // --- Control face. ---

    // The handheld sits in the cradle (it does from the start).
    void cradle();
    // The handheld leaves the cradle: connections drop, transfers in progress end short, and
    // every call fails until a program initialises the link again after a new cradle.
    void uncradle();
    bool cradled() const { return cradled_; }
    // The time from the start of a connection attempt (or from cradling, for an attempt made
    // while out of the cradle) until it has connected.
    void setConnectDelay(kernel::Micros delay) { connectDelay_ = delay; }
    kernel::Micros connectDelay() const { return connectDelay_; }
    // 0 moves bytes at once.
    void setBytesPerSecond(std::uint64_t speed) { bytesPerSecond_ = speed; }
    std::uint64_t bytesPerSecond() const { return bytesPerSecond_; }
    // The handheld leaves the cradle at that virtual time (at once when it is past).
    void unplugAt(kernel::Micros time);
    // The handheld leaves the cradle once that many more bytes have moved (0: at once).
    void unplugAfterBytes(std::uint64_t bytes);
    // The `nth` call of that kind from now (1 or 0: the next) fails with `error`; for InitEx and
    // Connect the result is kEFail whatever the error.
    void failCall(RapiCall call, std::uint32_t nth, std::uint32_t error);
    // Drops every pending fault and unplug.
    void clearFaults();
    // Bytes carried over the link, both ways, since the start.
    std::uint64_t bytesMoved() const { return bytesMoved_; }
    // Connection attempts that connected.
    std::uint32_t connectionsMade() const { return connections_; }

    // --- Session face. ---

    kernel::Scheduler& scheduler() { return scheduler_; }
    LinkedDevice& device() { return device_; }
    // Counts up at every uncradle, so a connection knows whether it survived.
    std::uint64_t plugGeneration() const { return generation_; }
    void addSession(LinkSession& session);
    void removeSession(LinkSession& session);
    // The error a call of this kind must fail with now, if a fault falls on it.
    std::optional<std::uint32_t> takeFault(RapiCall call);
    void connectionMade() { ++connections_; }
    // Takes the link's time for up to `count` bytes and returns how many got through: fewer
    // when the unplug budget or an uncradle cuts the transfer. The caller then moves them and
    // reports with `recordMoved` what really moved.
    std::uint32_t carry(kernel::SimThread& self, std::uint32_t count);
    void recordMoved(std::uint64_t bytes);

private:
    struct PendingFault {
        RapiCall call;
        std::uint32_t callsLeft;
        std::uint32_t error;
    };

    kernel::Scheduler& scheduler_;
    LinkedDevice& device_;
    bool cradled_ = true;
    std::uint64_t generation_ = 0;
    kernel::Micros connectDelay_ = kDefaultConnectDelay;
    std::uint64_t bytesPerSecond_ = 0;
    std::uint64_t bytesMoved_ = 0;
    std::uint32_t connections_ = 0;
    std::optional<std::uint64_t> unplugBudget_;
    std::vector<PendingFault> faults_;
    std::vector<LinkSession*> sessions_;
    // Signalled while out of the cradle, so transfers waiting out their time end at an unplug.
    kernel::Event dropped_{true, false};
    kernel::CallbackTimer unplugTimer_;
};

}  // namespace sim::link
