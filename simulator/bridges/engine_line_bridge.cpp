/*
 * Connects one client to the handheld's serial line end and translates between the client's com
 * port commands and the line's settings, bytes and signals. attach borrows the end from the port
 * and resets the per-client state; release gives it back. Client bytes pass through waiting_ to
 * the wire, and onWire_ counts them until the wire timer credits them to the channel. Received
 * bytes go the other way unless the client has suspended them, with notifications when a masked
 * state changes. Apart from attach, calls that name a channel are ignored unless it is the current
 * one.
 */
#include "simulator/bridges/engine_line_bridge.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/serial.h"
#include "simulator/bridges/telnet_codes.h"

namespace simulator::bridges {

using namespace telnet;
using sim::hw::SerialFrame;
using sim::hw::SerialParity;
using sim::hw::SerialStopBits;

namespace {

constexpr std::string_view kLineTaken =
    "talvik-sim: the handheld's own program has COM3: open; the engine line is not free\r\n";

struct ParityCode {
    std::uint8_t code;
    SerialParity parity;
};
constexpr std::array<ParityCode, 5> kParities = {{
    {kParityNone, SerialParity::None},
    {kParityOdd, SerialParity::Odd},
    {kParityEven, SerialParity::Even},
    {kParityMark, SerialParity::Mark},
    {kParitySpace, SerialParity::Space},
}};

struct StopCode {
    std::uint8_t code;
    SerialStopBits stopBits;
};
constexpr std::array<StopCode, 3> kStops = {{
    {kStopOne, SerialStopBits::One},
    {kStopTwo, SerialStopBits::Two},
    {kStopOneAndHalf, SerialStopBits::OneAndHalf},
}};

std::uint8_t parityCode(SerialParity parity) {
    for (const ParityCode& p : kParities) {
        if (p.parity == parity) {
            return p.code;
        }
    }
    return kParityNone;
}

std::uint8_t stopCode(SerialStopBits stopBits) {
    for (const StopCode& s : kStops) {
        if (s.stopBits == stopBits) {
            return s.code;
        }
    }
    return kStopOne;
}

// The line errors of the port's world as line state bits.
std::uint8_t lineErrorBits(std::uint32_t errors) {
    // Only framing errors and receive overruns have a bit here; other error flags are dropped.
    return static_cast<std::uint8_t>(((errors & platform::kCeFrame) != 0 ? kLineFramingError : 0) |
                                     ((errors & platform::kCeRxOver) != 0 ? kLineOverrun : 0));
}

}  // namespace

EngineLineBridge::EngineLineBridge(sim::kernel::Scheduler& scheduler, sim::hw::SerialPort& port)
    : scheduler_(scheduler), port_(port), end_(port.end()) {}

EngineLineBridge::~EngineLineBridge() {
    release();
}

void EngineLineBridge::attach(std::shared_ptr<ClientChannel> channel) {
    // A held line is refused before the port is even asked. In both cases the newcomer gets the
    // text and is closed, and a client already holding the line is not disturbed.
    if (channel_ != nullptr || !port_.lendEnd(*this)) {
        channel->push(std::span(reinterpret_cast<const std::uint8_t*>(kLineTaken.data()),
                                kLineTaken.size()));
        channel->closeAfterOutput("the engine line is not free");
        return;
    }
    channel_ = std::move(channel);
    // Flow control, suspension and masks belong to one client, so nothing of the last one carries
    // over.
    hardwareFlow_ = false;
    suspended_ = false;
    modemMask_ = kInitialModemStateMask;
    lineMask_ = kInitialLineStateMask;
    // The baseline for the deltas: the next notifyModem marks just what has changed since this
    // moment.
    lastModem_ = modemState();
    lastLineSent_ = 0;
    // Errors already pending on the end are taken over and go out with the first line
    // notification, if the mask lets them through.
    lineErrors_ = lineErrorBits(end_.takeErrors());
    waiting_.clear();
    onWire_ = 0;
}

void EngineLineBridge::detach(const ClientChannel* channel) {
    if (current(channel)) {
        release();
    }
}

void EngineLineBridge::release() {
    if (channel_ == nullptr) {
        return;
    }
    // A timer left armed could fire under the next client and credit its bytes before they have
    // left the wire.
    scheduler_.disarm(wireTimer_);
    port_.takeEndBack();
    channel_.reset();
    waiting_.clear();
    onWire_ = 0;
}

void EngineLineBridge::optionAgreed(const ClientChannel* channel) {
    if (current(channel)) {
        // Sent even without a change, as the client has no earlier state to go by.
        notifyModem(true);
    }
}

void EngineLineBridge::answer(const std::vector<std::uint8_t>& bytes) {
    channel_->push(bytes);
}

void EngineLineBridge::toLine(const ClientChannel* channel, std::vector<std::uint8_t> bytes) {
    if (!current(channel)) {
        return;
    }
    // New bytes queue behind those held back by CTS, which keeps the client's order.
    waiting_.insert(waiting_.end(), bytes.begin(), bytes.end());
    sendWaiting();
}

void EngineLineBridge::sendWaiting() {
    if (waiting_.empty() || (hardwareFlow_ && !end_.cts())) {
        return;
    }
    std::vector<std::uint8_t> bytes(waiting_.begin(), waiting_.end());
    waiting_.clear();
    // Earlier bytes may still be on the wire, so the count grows: 100 under way and 50 new make
    // 150, which wireEmptied credits in one go.
    onWire_ += bytes.size();
    const sim::kernel::Micros until = end_.send(bytes);
    scheduler_.arm(wireTimer_, until);
    // Sending takes away the two empty bits in lineState, which is a change to report.
    notifyLine();
}

void EngineLineBridge::wireEmptied() {
    if (channel_ == nullptr) {
        return;
    }
    // The channel gets its work back only here or in a purge, so bytes held back by flow control
    // count against its limit too.
    channel_->workDone(onWire_);
    onWire_ = 0;
    notifyLine();
}

void EngineLineBridge::bytesArrived() {
    // Errors are collected while suspended too. Forwarding comes before the notification, so an
    // overrun it meets is part of the same report.
    lineErrors_ |= lineErrorBits(end_.takeErrors());
    // Suspended bytes stay in the line end, where lineState shows them as data ready, until the
    // client resumes.
    if (!suspended_) {
        forwardReceived();
    }
    notifyLine();
}

void EngineLineBridge::forwardReceived() {
    std::array<std::uint8_t, 512> bytes;
    std::vector<std::uint8_t> out;
    // Drains the end in chunks of up to 512 bytes. A failed push does not stop the loop: later
    // chunks are still taken out and offered.
    while (const std::size_t got = end_.receive(bytes)) {
        out.clear();
        appendTelnetData(out, std::span(bytes.data(), got));
        if (!channel_->push(out)) {
            lineErrors_ |= kLineOverrun;  // the client is not reading: as a full receive queue
        }
    }
}

void EngineLineBridge::modemLinesChanged() {
    notifyModem(false);
    // A CTS that has come on frees what hardware flow control held back.
    sendWaiting();
}

std::uint8_t EngineLineBridge::modemState() const {
    return static_cast<std::uint8_t>((end_.cts() ? kModemCts : 0) | (end_.dsr() ? kModemDsr : 0));
}

std::uint8_t EngineLineBridge::lineState() const {
    // The registers are empty once the last byte has left, as the wire's own timer says (the
    // bytes' arrival at the engine may be handled after it at the same instant).
    const bool sending = end_.sendingUntil() > scheduler_.now();
    return static_cast<std::uint8_t>(lineErrors_ | (end_.available() > 0 ? kLineDataReady : 0) |
                                     (sending ? 0 : kLineHoldingEmpty | kLineShiftEmpty));
}

// If CTS comes on, state and changed both have kModemCts, so the report carries kModemCts and
// kModemDeltaCts, cut by the mask. A true always sends the report even if nothing changed.
void EngineLineBridge::notifyModem(bool always) {
    const std::uint8_t state = modemState();
    const std::uint8_t changed = state ^ lastModem_;
    const std::uint8_t deltas =
        static_cast<std::uint8_t>(((changed & kModemCts) != 0 ? kModemDeltaCts : 0) |
                                  ((changed & kModemDsr) != 0 ? kModemDeltaDsr : 0));
    // Updated even when the mask hides the change, so a hidden change does not turn up later as a
    // delta.
    lastModem_ = state;
    const std::uint8_t report = (state | deltas) & modemMask_;
    if (always || ((changed | deltas) & modemMask_) != 0) {
        std::vector<std::uint8_t> out;
        appendComPortAnswer(out, kNotifyModemState, report);
        answer(out);
    }
}

void EngineLineBridge::notifyLine() {
    if (channel_ == nullptr) {
        return;
    }
    // lineState includes lineErrors_, so it has to be read before they are cleared.
    const std::uint8_t state = lineState() & lineMask_;
    // An unchanged state stays silent, but a new unmasked error is sent each time: two framing
    // errors in a row give two reports with the same byte. The error bit stays in lastLineSent_,
    // so the next call without an error differs and shows the client that it has cleared.
    if (state == lastLineSent_ && (lineErrors_ & lineMask_) == 0) {
        // Errors hidden by the mask are forgotten here; a wider mask set later does not bring them
        // up.
        lineErrors_ = 0;
        return;
    }
    lastLineSent_ = state;
    lineErrors_ = 0;
    std::vector<std::uint8_t> out;
    appendComPortAnswer(out, kNotifyLineState, state);
    answer(out);
}

void EngineLineBridge::command(const ClientChannel* channel, const ComPortCommand& command) {
    if (!current(channel)) {
        return;
    }
    std::vector<std::uint8_t> out;
    // A working copy: each setting changes one field and writes the whole frame back, so the other
    // fields stand.
    SerialFrame frame = end_.frame();
    switch (command.code) {
        case kSignature:
            // A client's own signature needs no answer; an empty one asks for ours.
            if (command.text.empty()) {
                const std::string_view text = kServerSignature;
                appendComPortAnswer(out, kSignature,
                                    std::span(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size()));
            }
            break;
        case kSetBaudRate:
            // A rate outside the limits, such as 0, changes nothing, and the answer then tells the
            // client the rate in use.
            if (command.value >= kSlowestRate && command.value <= kFastestRate) {
                end_.setRate(command.value);
            }
            appendBaudRateAnswer(out, end_.rate());
            break;
        case kSetDataSize:
            // The range is tested before narrowing to a byte; 264 would otherwise turn into 8.
            if (command.value >= 5 && command.value <= 8) {
                frame.dataBits = static_cast<std::uint8_t>(command.value);
                end_.setFrame(frame);
            }
            appendComPortAnswer(out, kSetDataSize, end_.frame().dataBits);
            break;
        case kSetParity:
            // A code not in the table matches nothing, so the frame stands and the answer gives
            // the present parity.
            for (const ParityCode& p : kParities) {
                if (p.code == command.value) {
                    frame.parity = p.parity;
                    end_.setFrame(frame);
                }
            }
            appendComPortAnswer(out, kSetParity, parityCode(end_.frame().parity));
            break;
        case kSetStopSize:
            for (const StopCode& s : kStops) {
                if (s.code == command.value) {
                    frame.stopBits = s.stopBits;
                    end_.setFrame(frame);
                }
            }
            appendComPortAnswer(out, kSetStopSize, stopCode(end_.frame().stopBits));
            break;
        case kSetControl:
            // setControl sends its own answer, or none for a value it does not know, so the common
            // exit is skipped.
            setControl(static_cast<std::uint8_t>(command.value));
            return;
        case kNotifyLineState:
            appendComPortAnswer(out, kNotifyLineState, lineState() & lineMask_);
            break;
        case kNotifyModemState:
            appendComPortAnswer(out, kNotifyModemState, modemState() & modemMask_);
            break;
        case kFlowControlSuspend:
            // Holds back received data only; line and modem notifications go on. Neither suspend
            // nor resume is answered.
            suspended_ = true;
            break;
        case kFlowControlResume:
            suspended_ = false;
            forwardReceived();
            break;
        case kSetLineStateMask:
            lineMask_ = static_cast<std::uint8_t>(command.value);
            appendComPortAnswer(out, kSetLineStateMask, lineMask_);
            // The line as it is under the new mask follows the answer, so every later
            // notification is a change the client can rely on (the shift register emptying
            // after its bytes, above all).
            answer(out);
            // The answer has been sent; left here it would go out a second time at the end.
            out.clear();
            notifyLine();
            break;
        case kSetModemStateMask:
            modemMask_ = static_cast<std::uint8_t>(command.value);
            appendComPortAnswer(out, kSetModemStateMask, modemMask_);
            break;
        case kPurgeData:
            // A purge code outside the range does nothing and gets no answer.
            if (command.value >= kPurgeReceive && command.value <= kPurgeBoth) {
                purge(static_cast<std::uint8_t>(command.value));
                appendComPortAnswer(out, kPurgeData, static_cast<std::uint8_t>(command.value));
            }
            break;
        default:
            break;
    }
    if (!out.empty()) {
        answer(out);
    }
}

void EngineLineBridge::setControl(std::uint8_t value) {
    // The requested value is the answer when it is carried out; questions and requests the line
    // cannot meet replace it with what is in use.
    std::uint8_t reply = value;
    switch (value) {
        case kAskOutboundFlow:
        case kOutboundFlowXonXoff:
        case kOutboundFlowDcd:
        case kOutboundFlowDsr:
            // The line knows no software flow control and carries no DCD: what is in use stands.
            reply = hardwareFlow_ ? kOutboundFlowHardware : kOutboundFlowNone;
            break;
        case kOutboundFlowNone:
        case kOutboundFlowHardware:
            hardwareFlow_ = value == kOutboundFlowHardware;
            // With flow control just turned off, held bytes go out now instead of waiting for a
            // change of the modem lines.
            sendWaiting();
            break;
        case kAskBreak:
        case kBreakOn:
        case kBreakOff:
            // The simulated line cannot carry a break.
            reply = kBreakOff;
            break;
        case kAskDtr:
            reply = end_.dtr() ? kDtrOn : kDtrOff;
            break;
        case kDtrOn:
        case kDtrOff:
            end_.setDtr(value == kDtrOn);
            break;
        case kAskRts:
            reply = end_.rts() ? kRtsOn : kRtsOff;
            break;
        case kRtsOn:
        case kRtsOff:
            end_.setRts(value == kRtsOn);
            break;
        case kAskInboundFlow:
        case kInboundFlowNone:
        case kInboundFlowXonXoff:
        case kInboundFlowHardware:
        case kInboundFlowDtr:
            // RTS and DTR are the client's to move, so they cannot also hold the engine back.
            reply = kInboundFlowNone;
            break;
        default:
            return;  // a value the option keeps for later: nothing to do or say
    }
    std::vector<std::uint8_t> out;
    appendComPortAnswer(out, kSetControl, reply);
    answer(out);
}

void EngineLineBridge::purge(std::uint8_t what) {
    if (what == kPurgeReceive || what == kPurgeBoth) {
        end_.discardReceived();
    }
    if (what == kPurgeTransmit || what == kPurgeBoth) {
        // Counted before anything is cleared, as both kinds are still uncredited: 30 waiting and
        // 70 on the wire give 100.
        const std::size_t dropped = waiting_.size() + onWire_;
        waiting_.clear();
        end_.abortSending();
        // The timer would have credited the bytes on the wire; with it stopped, they are credited
        // below, and just once.
        scheduler_.disarm(wireTimer_);
        onWire_ = 0;
        channel_->workDone(dropped);
    }
}

}  // namespace simulator::bridges
