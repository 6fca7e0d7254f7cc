#pragma once
// The scan engine on a line end whose other side the test holds, with a real set of pod lines,
// on one scheduler. The test plays the host: it delivers bytes, moves the host's RTS (the
// engine's CTS) and reads what the engine sent, with its times and rate. Bytes take 10 bits
// each at the engine's rate.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "sim/hw/devices/pod_lines.h"
#include "sim/hw/engine/scan_engine.h"
#include "sim/hw/serial/serial_end.h"
#include "sim/kernel/scheduler.h"

namespace sim::hw::testing {

using Bytes = std::vector<std::uint8_t>;

class FakeLine final : public SerialEnd {
public:
    struct Sent {
        kernel::Micros start;
        kernel::Micros left;
        std::uint32_t rate;
        Bytes bytes;
    };
    struct Edge {
        kernel::Micros time;
        bool high;
        friend bool operator==(const Edge&, const Edge&) = default;
    };
    struct RateChange {
        kernel::Micros time;
        std::uint32_t baud;
        friend bool operator==(const RateChange&, const RateChange&) = default;
    };

    explicit FakeLine(kernel::Scheduler& scheduler) : scheduler_(scheduler) {}

    void setRate(std::uint32_t baud) override {
        rate_ = baud;
        rates.push_back({scheduler_.now(), baud});
    }
    std::uint32_t rate() const override { return rate_; }
    void setRts(bool high) override {
        if (high != rts_) {
            rtsEdges.push_back({scheduler_.now(), high});
        }
        rts_ = high;
    }
    bool rts() const override { return rts_; }
    void setDtr(bool high) override { dtr_ = high; }
    bool dtr() const override { return dtr_; }
    bool cts() const override { return hostRts_; }
    bool dsr() const override { return true; }

    kernel::Micros send(std::span<const std::uint8_t> bytes) override {
        const kernel::Micros start = sendingUntil();
        busyUntil_ = start + bytes.size() * 10 * kernel::kMicrosPerSecond / rate_;
        sent.push_back({start, busyUntil_, rate_, Bytes(bytes.begin(), bytes.end())});
        return busyUntil_;
    }
    kernel::Micros sendingUntil() const override { return std::max(busyUntil_, scheduler_.now()); }

    std::size_t available() const override { return received_.size(); }
    std::size_t receive(std::span<std::uint8_t> out) override {
        const std::size_t count = std::min(out.size(), received_.size());
        std::copy_n(received_.begin(), count, out.begin());
        received_.erase(received_.begin(), received_.begin() + static_cast<long>(count));
        return count;
    }
    kernel::Micros lastArrival() const override { return lastArrival_; }
    void discardReceived() override { received_.clear(); }
    void setListener(SerialEndListener* listener) override { listener_ = listener; }

    // --- The host's side ---
    void deliver(const Bytes& bytes) {
        received_.insert(received_.end(), bytes.begin(), bytes.end());
        lastArrival_ = scheduler_.now();
        if (listener_ != nullptr) {
            listener_->bytesArrived();
        }
    }
    void setHostRts(bool high) {
        hostRts_ = high;
        if (listener_ != nullptr) {
            listener_->modemLinesChanged();
        }
    }

    std::vector<Sent> sent;
    std::vector<Edge> rtsEdges;
    std::vector<RateChange> rates;

private:
    kernel::Scheduler& scheduler_;
    std::uint32_t rate_ = 9600;
    bool rts_ = false;
    bool dtr_ = false;
    bool hostRts_ = false;
    kernel::Micros busyUntil_ = 0;
    kernel::Micros lastArrival_ = 0;
    std::deque<std::uint8_t> received_;
    SerialEndListener* listener_ = nullptr;
};

// Wire time of n bytes.
constexpr kernel::Micros wire(std::size_t bytes, std::uint32_t baud = 9600) {
    return bytes * 10 * kernel::kMicrosPerSecond / baud;
}

struct Bench {
    // The pod is fitted: the engine has power only then.
    explicit Bench(EngineOptions options = {}) : engine(scheduler, line, pod, options) {
        pod.fitPod(kShieldedPod);
    }

    kernel::Micros now() const { return scheduler.now(); }
    void runFor(kernel::Micros duration) { scheduler.runFor(duration); }
    void runTo(kernel::Micros time) { scheduler.runFor(time - now()); }
    void deliver(const Bytes& bytes) { line.deliver(bytes); }

    // The host's handshake around a message: RTS up, 10 ms, the message, 10 ms, RTS down.
    // Returns the time the message arrived.
    kernel::Micros exchange(const Bytes& message) {
        line.setHostRts(true);
        runFor(kernel::millis(10));
        deliver(message);
        const kernel::Micros arrived = now();
        runFor(kernel::millis(10));
        line.setHostRts(false);
        return arrived;
    }

    // The lines as the handheld sets them for a pod in use: wake line held high.
    void podInUse() {
        pod.QXSetGPIO(0x604, 0x704);
        pod.QXSetGPIODirection(0x704, 0x1F04);
    }
    void wakePulse() {
        pod.QXSetGPIO(0, 0x400);
        runFor(kernel::millis(1));
        pod.QXSetGPIO(0x400, 0x400);
    }
    bool readyLineHigh() const { return pod.line(kEngineReadyLine).inputLevel; }

    std::vector<Bytes> sentBytes() const {
        std::vector<Bytes> out;
        for (const auto& message : line.sent) {
            out.push_back(message.bytes);
        }
        return out;
    }

    kernel::Scheduler scheduler;
    FakeLine line{scheduler};
    PodLines pod;
    ScanEngine engine;
};

}  // namespace sim::hw::testing
