#include "sim/hw/serial/serial_line_end.h"

#include <algorithm>
#include <limits>

#include "platform/serial.h"

namespace sim::hw {
namespace {

// Enough wire for a few long packets in flight before the queue needs to grow.
constexpr std::size_t kInitialWire = 1024;

// When byte `index` (from 1) of a run that started at `start` has left, each byte taking
// `halfBits` half bits.
kernel::Micros leaves(kernel::Micros start, std::uint64_t index, std::uint32_t rate,
                      std::uint32_t halfBits) {
    const std::uint64_t halfRate = 2ull * rate;
    return start + (index * halfBits * kernel::kMicrosPerSecond + halfRate - 1) / halfRate;
}

// A byte read at the wrong rate: deterministic, and never the byte that was sent (its top bit
// is always flipped), as a receiver sampling at the wrong moments makes something else of it.
std::uint8_t garble(std::uint8_t value) {
    return static_cast<std::uint8_t>(~value ^ ((value << 3) & 0x7F));
}

}  // namespace

SerialLineEnd::SerialLineEnd(kernel::Scheduler& scheduler, SerialTrace& trace,
                             SerialDirection direction)
    : scheduler_(scheduler), trace_(trace), direction_(direction), wire_(kInitialWire) {}

SerialLineEnd::~SerialLineEnd() {
    scheduler_.disarm(timer_);
}

void SerialLineEnd::setRate(std::uint32_t baud) {
    if (baud != 0) {
        rate_ = baud;
    }
}

void SerialLineEnd::setFrame(const SerialFrame& frame) {
    if (frame.dataBits >= 5 && frame.dataBits <= 8) {
        frame_ = frame;
    }
}

void SerialLineEnd::setRts(bool high) {
    if (rts_ != high) {
        rts_ = high;
        peer_->tellLines();
    }
}

void SerialLineEnd::setDtr(bool high) {
    if (dtr_ != high) {
        dtr_ = high;
        peer_->tellLines();
    }
}

bool SerialLineEnd::cts() const {
    return peer_->rts_;
}

bool SerialLineEnd::dsr() const {
    return peer_->dtr_;
}

SerialLineEnd::RunPosition SerialLineEnd::nextPosition() const {
    const kernel::Micros now = scheduler_.now();
    const bool continues =
        runBytes_ > 0 && now <= sendingUntil_ && rate_ == runRate_ && frame_ == runFrame_;
    if (continues) {
        return {runStart_, runBytes_};
    }
    return {std::max(now, sendingUntil_), 0};
}

kernel::Micros SerialLineEnd::send(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return sendingUntil();
    }
    const RunPosition position = nextPosition();
    runStart_ = position.start;
    runBytes_ = position.sent;
    runRate_ = rate_;
    runFrame_ = frame_;
    trace_.record(position.sent == 0 ? position.start : sendingUntil_, direction_, bytes);
    for (std::uint8_t value : bytes) {
        ++runBytes_;
        sendingUntil_ = leaves(runStart_, runBytes_, runRate_, runFrame_.halfBits());
        wire_.pushGrowing({sendingUntil_, runRate_, runFrame_, value});
    }
    if (!timer_.armed()) {
        scheduler_.arm(timer_, wire_.front().arrival);
    }
    return sendingUntil_;
}

kernel::Micros SerialLineEnd::sendingUntil() const {
    return std::max(sendingUntil_, scheduler_.now());
}

std::size_t SerialLineEnd::bytesLeavingBy(std::size_t count, kernel::Micros deadline) const {
    const RunPosition position = nextPosition();
    if (deadline == kernel::kNever) {
        return count;
    }
    if (deadline < position.start) {
        return 0;
    }
    // Byte k leaves by the deadline when k x its half bits x 1'000'000 <= (deadline - start) x
    // twice the rate.
    const std::uint64_t span = deadline - position.start;
    const std::uint64_t halfRate = 2ull * rate_;
    if (span > std::numeric_limits<std::uint64_t>::max() / halfRate) {
        return count;
    }
    const std::uint64_t last = span * halfRate / (frame_.halfBits() * kernel::kMicrosPerSecond);
    if (last <= position.sent) {
        return 0;
    }
    return static_cast<std::size_t>(std::min<std::uint64_t>(count, last - position.sent));
}

std::size_t SerialLineEnd::receive(std::span<std::uint8_t> out) {
    return received_.popInto(out);
}

std::uint32_t SerialLineEnd::takeErrors() {
    const std::uint32_t errors = errors_;
    errors_ = 0;
    return errors;
}

void SerialLineEnd::abortSending() {
    wire_.clear();
    scheduler_.disarm(timer_);
    sendingUntil_ = std::min(sendingUntil_, scheduler_.now());
    runBytes_ = 0;
}

void SerialLineEnd::deliverDue() {
    const kernel::Micros now = scheduler_.now();
    bool delivered = false;
    while (!wire_.empty() && wire_.front().arrival <= now) {
        peer_->accept(wire_.front());
        wire_.pop();
        delivered = true;
    }
    if (!wire_.empty()) {
        scheduler_.arm(timer_, wire_.front().arrival);
    }
    // Last, since the peer's listener may send, abort or change lines.
    if (delivered) {
        peer_->tellBytes();
    }
}

void SerialLineEnd::accept(const WireByte& byte) {
    lastArrival_ = scheduler_.now();
    std::uint8_t value = static_cast<std::uint8_t>(byte.value & frame_.dataMask());
    if (byte.rate != rate_ || byte.frame != frame_) {
        value = garble(byte.value);
        errors_ |= platform::kCeFrame;
    }
    if (!received_.push(value)) {
        errors_ |= platform::kCeRxOver;
    }
}

void SerialLineEnd::tellBytes() {
    if (listener_ != nullptr) {
        listener_->bytesArrived();
    }
}

void SerialLineEnd::tellLines() {
    if (listener_ != nullptr) {
        listener_->modemLinesChanged();
    }
}

}  // namespace sim::hw
