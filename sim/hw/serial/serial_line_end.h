#pragma once
// One end of a simulated null-modem line, as its UART sees it: the SerialEnd a device uses,
// plus what the handheld's port driver needs beyond it (queue size, line errors, bytes still on
// the wire, aborting a send).
//
// The end transmits: a send goes on the wire at this end's rate and frame (10 bits a byte for
// 8 data bits, no parity, one stop bit), after whatever is still going out. Byte k (counted from
// 1) of a run of back-to-back bytes leaves, and arrives at the peer, at start + ceil(k x bits x
// 1'000'000 / rate) microseconds, so long runs keep their exact timing; a scheduler timer
// delivers each byte at that time. A run ends when the wire goes idle or the rate or frame
// changes. The end also receives: bytes land in a fixed receive queue (4096 bytes unless
// resized), keeping the data bits of this end's frame; a byte sent at another rate or in another
// frame than this end's arrives garbled (a frame error), and one that finds the queue full is
// lost (an overrun).
//
// Control lines are instant: raising RTS or DTR tells the peer's listener at once that its CTS
// or DSR changed. Listeners are called inside the simulation and may send, receive or change
// lines from inside the call.
#include <cstddef>
#include <cstdint>
#include <span>

#include "sim/hw/serial/serial_end.h"
#include "sim/hw/serial/serial_frame.h"
#include "sim/hw/serial/serial_ring.h"
#include "sim/hw/serial/serial_trace.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/timer.h"

namespace sim::hw {

inline constexpr std::size_t kDefaultReceiveQueue = 4096;

class SerialLineEnd final : public SerialEnd {
public:
    SerialLineEnd(kernel::Scheduler& scheduler, SerialTrace& trace, SerialDirection direction);
    ~SerialLineEnd() override;
    SerialLineEnd(const SerialLineEnd&) = delete;
    SerialLineEnd& operator=(const SerialLineEnd&) = delete;

    // A rate of 0 is ignored: no byte could ever leave.
    void setRate(std::uint32_t baud) override;
    std::uint32_t rate() const override { return rate_; }
    // A frame of other than 5 to 8 data bits is ignored.
    void setFrame(const SerialFrame& frame);
    const SerialFrame& frame() const { return frame_; }
    void setRts(bool high) override;
    bool rts() const override { return rts_; }
    void setDtr(bool high) override;
    bool dtr() const override { return dtr_; }
    bool cts() const override;
    bool dsr() const override;

    kernel::Micros send(std::span<const std::uint8_t> bytes) override;
    kernel::Micros sendingUntil() const override;

    std::size_t available() const override { return received_.size(); }
    std::size_t receive(std::span<std::uint8_t> out) override;
    kernel::Micros lastArrival() const override { return lastArrival_; }
    void discardReceived() override { received_.clear(); }

    void setListener(SerialEndListener* listener) override { listener_ = listener; }

    // The receive queue's size; queued bytes that still fit are kept.
    void setReceiveCapacity(std::size_t bytes) { received_.resize(bytes); }
    std::size_t receiveCapacity() const { return received_.capacity(); }
    // The line errors (kCeRxOver, kCeFrame) seen since the last call.
    std::uint32_t takeErrors();
    // Bytes sent from this end that have not yet arrived.
    std::size_t inFlight() const { return wire_.size(); }
    // Drops the bytes not yet arrived; the wire is idle at once.
    void abortSending();
    // How many of `count` bytes sent now would have left by `deadline`.
    std::size_t bytesLeavingBy(std::size_t count, kernel::Micros deadline) const;

private:
    friend class SerialLine;

    struct WireByte {
        kernel::Micros arrival = 0;
        std::uint32_t rate = 0;
        SerialFrame frame;
        std::uint8_t value = 0;
    };
    // Where the next byte sent would fall: the run it belongs to and its place in it.
    struct RunPosition {
        kernel::Micros start;
        std::uint64_t sent;  // bytes of the run before it
    };
    class ArrivalTimer final : public kernel::Timer {
    public:
        explicit ArrivalTimer(SerialLineEnd& end) : end_(end) {}

    protected:
        void fire() override { end_.deliverDue(); }

    private:
        SerialLineEnd& end_;
    };

    void connect(SerialLineEnd& peer) { peer_ = &peer; }
    RunPosition nextPosition() const;
    void deliverDue();
    void accept(const WireByte& byte);
    void tellBytes();
    void tellLines();

    kernel::Scheduler& scheduler_;
    SerialTrace& trace_;
    SerialDirection direction_;
    SerialLineEnd* peer_ = nullptr;
    SerialEndListener* listener_ = nullptr;
    std::uint32_t rate_ = 9600;
    SerialFrame frame_;
    bool rts_ = false;
    bool dtr_ = false;

    // Transmitter: the bytes on the wire and the run they belong to.
    SerialRing<WireByte> wire_;
    kernel::Micros runStart_ = 0;
    std::uint32_t runRate_ = 0;
    SerialFrame runFrame_;
    std::uint64_t runBytes_ = 0;
    kernel::Micros sendingUntil_ = 0;
    ArrivalTimer timer_{*this};

    // Receiver.
    SerialRing<std::uint8_t> received_{kDefaultReceiveQueue};
    kernel::Micros lastArrival_ = 0;
    std::uint32_t errors_ = 0;
};

}  // namespace sim::hw
