/*
 * Carries out the port's calls on the host end of the line: settings go straight to the end, while
 * reads and writes move bytes through it and block the calling thread in virtual time. Each
 * program call asks the fault table first, so an injected error returns before the settings or the
 * line are touched. The end's listener calls only set two events; read and write wait on those,
 * then look at the end again to see what really changed. The open and lent flags exclude each
 * other and decide who may drive the end.
 */
#include "sim/hw/serial/serial_port.h"

#include <span>

#include "sim/hw/serial/serial_deadline.h"
#include "sim/hw/serial/serial_port_object.h"
#include "sim/hw/serial/serial_read_plan.h"
#include "sim/kernel/wait_engine.h"

namespace sim::hw {
namespace {

constexpr std::uint32_t kPurgeFlags = platform::kPurgeTxAbort | platform::kPurgeRxAbort |
                                      platform::kPurgeTxClear | platform::kPurgeRxClear;

// Guards the table lookups in frameOf, which index by parity mode and stop bits unchecked, so
// widening a range here needs a longer table there. The end ignores a rate of 0 or a size outside
// 5 to 8 data bits, so letting one through would leave the port's settings and the end's apart.
bool validDcb(const platform::Dcb& dcb) {
    return dcb.baudRate != 0 && dcb.byteSize >= 5 && dcb.byteSize <= 8 && dcb.parityMode <= 4 &&
           dcb.stopBits <= platform::kTwoStopBits &&
           dcb.rtsControl <= platform::kRtsControlToggle &&
           dcb.dtrControl <= platform::kDtrControlHandshake;
}

SerialFrame frameOf(const platform::Dcb& dcb) {
    // The order is the mapping: parity mode 2 with a byte size of 7 gives 7 data bits with even
    // parity.
    constexpr SerialParity kParities[] = {SerialParity::None, SerialParity::Odd,
                                          SerialParity::Even, SerialParity::Mark,
                                          SerialParity::Space};
    constexpr SerialStopBits kStops[] = {SerialStopBits::One, SerialStopBits::OneAndHalf,
                                         SerialStopBits::Two};
    return {dcb.byteSize, kParities[dcb.parityMode], kStops[dcb.stopBits]};
}

// Under handshake (or toggle) control the driver owns the line, so escapes may not move it.
bool rtsUnderControl(const platform::Dcb& dcb) {
    return dcb.rtsControl == platform::kRtsControlHandshake ||
           dcb.rtsControl == platform::kRtsControlToggle;
}

}  // namespace

SerialPort::SerialPort(kernel::Scheduler& scheduler, SerialLineEnd& end)
    : scheduler_(scheduler), end_(end) {
    end_.setListener(this);
}

SerialPort::~SerialPort() {
    // The end is only referenced and can outlive the port; a byte arriving later would otherwise
    // call a destroyed listener.
    end_.setListener(nullptr);
}

std::uint32_t SerialPort::open(std::uint32_t /*access*/, std::uint32_t /*share*/,
                               std::shared_ptr<kernel::StreamObject>* stream) {
    // Taken before the busy check, so a planned failure is used up even when the port is already
    // open.
    if (const std::uint32_t error = faults_.take(SerialCall::Open)) {
        return error;
    }
    if (open_ || lent_) {
        return platform::kErrorAccessDenied;
    }
    open_ = true;
    end_.discardReceived();
    end_.takeErrors();
    end_.setRate(dcb_.baudRate);
    applyFrame();
    // The lines go up last: the peer's listener hears of it at once and may answer from inside the
    // call, when the rate and frame must already be in place.
    applyLines();
    *stream = std::make_shared<SerialPortObject>(*this);
    return platform::kErrorSuccess;
}

// Runs when the open object is destroyed. Bytes still on the wire are not aborted, and the
// settings stay for the next open.
void SerialPort::release() {
    open_ = false;
    end_.setRts(false);
    end_.setDtr(false);
}

bool SerialPort::lendEnd(SerialEndListener& holder) {
    if (open_ || lent_) {
        return false;
    }
    lent_ = true;
    // From here the port's events are no longer set. No read or write through an open object can
    // be waiting on them, since a call in progress keeps that object alive and the port open.
    end_.setListener(&holder);
    return true;
}

// Does nothing without a loan, which keeps a stray call from dropping the lines of an open port.
void SerialPort::takeEndBack() {
    if (!lent_) {
        return;
    }
    lent_ = false;
    end_.setListener(this);
    end_.setRts(false);
    end_.setDtr(false);
    end_.abortSending();
    end_.discardReceived();
    end_.takeErrors();
    // The holder may have changed the rate and frame. The lines stay low, as the port is closed;
    // the next open raises them.
    end_.setRate(dcb_.baudRate);
    applyFrame();
}

void SerialPort::applyFrame() {
    end_.setFrame(frameOf(dcb_));
}

void SerialPort::applyLines() {
    // Handshake counts as on for both lines, while toggle leaves RTS low: toggle for RTS with
    // handshake for DTR gives RTS low and DTR high.
    end_.setRts(dcb_.rtsControl == platform::kRtsControlEnable ||
                dcb_.rtsControl == platform::kRtsControlHandshake);
    end_.setDtr(dcb_.dtrControl != platform::kDtrControlDisable);
}

std::uint32_t SerialPort::getCommState(platform::Dcb* dcb) {
    if (const std::uint32_t error = faults_.take(SerialCall::GetCommState)) {
        return error;
    }
    *dcb = dcb_;
    return platform::kErrorSuccess;
}

std::uint32_t SerialPort::setCommState(const platform::Dcb& dcb) {
    if (const std::uint32_t error = faults_.take(SerialCall::SetCommState)) {
        return error;
    }
    // Checked whole before anything is stored, so a refused block leaves both the port and the
    // line as they were.
    if (!validDcb(dcb)) {
        return platform::kErrorInvalidParameter;
    }
    dcb_ = dcb;
    end_.setRate(dcb_.baudRate);
    applyFrame();
    // This also undoes escapeCommFunction, which moves a line without recording it in the
    // settings.
    applyLines();
    return platform::kErrorSuccess;
}

std::uint32_t SerialPort::getCommTimeouts(platform::CommTimeouts* timeouts) {
    if (const std::uint32_t error = faults_.take(SerialCall::GetCommTimeouts)) {
        return error;
    }
    *timeouts = timeouts_;
    return platform::kErrorSuccess;
}

std::uint32_t SerialPort::setCommTimeouts(const platform::CommTimeouts& timeouts) {
    if (const std::uint32_t error = faults_.take(SerialCall::SetCommTimeouts)) {
        return error;
    }
    // Reads and writes work out their limits when they start, so a call already blocked keeps the
    // old time-outs.
    timeouts_ = timeouts;
    return platform::kErrorSuccess;
}

std::uint32_t SerialPort::setCommMask(std::uint32_t mask) {
    if (const std::uint32_t error = faults_.take(SerialCall::SetCommMask)) {
        return error;
    }
    mask_ = mask;
    return platform::kErrorSuccess;
}

std::uint32_t SerialPort::getCommMask(std::uint32_t* mask) {
    if (const std::uint32_t error = faults_.take(SerialCall::GetCommMask)) {
        return error;
    }
    *mask = mask_;
    return platform::kErrorSuccess;
}

std::uint32_t SerialPort::getCommModemStatus(std::uint32_t* status) {
    if (const std::uint32_t error = faults_.take(SerialCall::GetCommModemStatus)) {
        return error;
    }
    *status = (end_.cts() ? platform::kMsCtsOn : 0u) | (end_.dsr() ? platform::kMsDsrOn : 0u);
    return platform::kErrorSuccess;
}

std::uint32_t SerialPort::escapeCommFunction(std::uint32_t function) {
    if (const std::uint32_t error = faults_.take(SerialCall::EscapeCommFunction)) {
        return error;
    }
    switch (function) {
        case platform::kSetRts:
        case platform::kClrRts:
            if (rtsUnderControl(dcb_)) {
                return platform::kErrorInvalidParameter;
            }
            end_.setRts(function == platform::kSetRts);
            return platform::kErrorSuccess;
        case platform::kSetDtr:
        case platform::kClrDtr:
            if (dcb_.dtrControl == platform::kDtrControlHandshake) {
                return platform::kErrorInvalidParameter;
            }
            end_.setDtr(function == platform::kSetDtr);
            return platform::kErrorSuccess;
        default:
            return platform::kErrorInvalidParameter;
    }
}

std::uint32_t SerialPort::setupComm(std::uint32_t inQueue, std::uint32_t /*outQueue*/) {
    if (const std::uint32_t error = faults_.take(SerialCall::SetupComm)) {
        return error;
    }
    if (inQueue == 0 || inQueue > kMaxReceiveQueue) {
        return platform::kErrorInvalidParameter;
    }
    end_.setReceiveCapacity(inQueue);
    return platform::kErrorSuccess;
}

std::uint32_t SerialPort::clearCommError(std::uint32_t* errors, platform::ComStat* status) {
    if (const std::uint32_t error = faults_.take(SerialCall::ClearCommError)) {
        return error;
    }
    // Taken even when the caller passes no place for them, so the errors are cleared either way.
    const std::uint32_t seen = end_.takeErrors();
    if (errors != nullptr) {
        *errors = seen;
    }
    if (status != nullptr) {
        // Tells the state of the line, not whether a write is waiting: it is set whenever CTS flow
        // control is on and CTS is low.
        status->ctsHold = dcb_.outxCtsFlow && !end_.cts();
        status->inQueue = static_cast<std::uint32_t>(end_.available());
        status->outQueue = static_cast<std::uint32_t>(end_.inFlight());
    }
    return platform::kErrorSuccess;
}

std::uint32_t SerialPort::purgeComm(std::uint32_t flags) {
    if (const std::uint32_t error = faults_.take(SerialCall::PurgeComm)) {
        return error;
    }
    // One unknown bit refuses the whole call, before either direction is purged.
    if ((flags & ~kPurgeFlags) != 0) {
        return platform::kErrorInvalidParameter;
    }
    if ((flags & (platform::kPurgeRxAbort | platform::kPurgeRxClear)) != 0) {
        end_.discardReceived();
    }
    if ((flags & (platform::kPurgeTxAbort | platform::kPurgeTxClear)) != 0) {
        end_.abortSending();
    }
    return platform::kErrorSuccess;
}

// Takes what is queued, then waits for more as far as the plan allows. With count 10 and 4 bytes
// queued, a plan that is immediate or ends at the first byte returns 4; another waits for the
// remaining 6. Running out of time is still a success, with the shorter count in `done`.
std::uint32_t SerialPort::read(kernel::SimThread& caller, void* buffer, std::uint32_t count,
                               std::uint32_t* done) {
    *done = 0;
    if (const std::uint32_t error = faults_.take(SerialCall::Read)) {
        return error;
    }
    const std::span<std::uint8_t> out(static_cast<std::uint8_t*>(buffer), count);
    const SerialReadPlan plan = SerialReadPlan::make(timeouts_, count, scheduler_.now());
    std::uint32_t got = static_cast<std::uint32_t>(end_.receive(out));
    while (got < count && !plan.immediate && !(plan.firstByteEnds && got > 0)) {
        // Worked out anew on each pass, because it depends on the bytes got so far and on the last
        // arrival.
        const kernel::Micros deadline = plan.deadline(got, end_.lastArrival());
        if (deadline <= scheduler_.now()) {
            break;
        }
        // The bytes that set the event earlier have been taken by now; left set, it would end the
        // wait at once.
        arrived_.reset();
        const bool waited = waitFor(caller, &arrived_, deadline, "readFile", count);
        // Comes before the check of the wait, so bytes that are there are handed over even when
        // the thread is being ended.
        got += static_cast<std::uint32_t>(end_.receive(out.subspan(got)));
        if (!waited) {
            break;
        }
    }
    *done = got;
    return platform::kErrorSuccess;
}

std::uint32_t SerialPort::write(kernel::SimThread& caller, const void* buffer, std::uint32_t count,
                                std::uint32_t* done) {
    *done = 0;
    if (const std::uint32_t error = faults_.take(SerialCall::Write)) {
        return error;
    }
    const std::uint32_t length = faults_.writeLength(count);
    const kernel::Micros now = scheduler_.now();
    kernel::Micros deadline = kernel::kNever;
    // Both values at 0 mean no limit. Otherwise a multiplier of 2 and a constant of 50 give 250
    // for 100 bytes; the product is taken in 64 bits, where it cannot overflow.
    if (timeouts_.writeTotalTimeoutMultiplier != 0 || timeouts_.writeTotalTimeoutConstant != 0) {
        // The time-out counts the bytes asked for, even when a fault shortens the write.
        deadline =
            serialDeadline(now, std::uint64_t{timeouts_.writeTotalTimeoutMultiplier} * count +
                                    timeouts_.writeTotalTimeoutConstant);
    }
    // Also reached when a fault shortens the write to nothing; it returns without waiting for CTS.
    if (length == 0) {
        return platform::kErrorSuccess;
    }
    // Loops because a change of DSR sets the same event: a wake-up with CTS still low waits again,
    // up to the same deadline. The driver cannot wait, so without CTS its write ends with 0 bytes.
    while (dcb_.outxCtsFlow && !end_.cts() && scheduler_.now() < deadline) {
        linesChanged_.reset();
        if (!waitFor(caller, &linesChanged_, deadline, "writeFile", count)) {
            break;
        }
    }
    if (dcb_.outxCtsFlow && !end_.cts()) {
        return platform::kErrorSuccess;  // timed out waiting for CTS: nothing went out
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    // Settles the count before anything is sent, so no byte goes out that would leave too late. At
    // 9600 baud with 10 bits a byte on an idle wire, a limit 5000 us away lets 4 bytes go: the
    // fourth leaves at 4167 us, the fifth would at 5209.
    const std::size_t fits = end_.bytesLeavingBy(length, deadline);
    if (fits > 0) {
        end_.send(std::span(bytes, fits));
    }
    // The writer waits for its bytes to leave, or for its time-out when they cannot all.
    const kernel::Micros until = fits < length ? deadline : end_.sendingUntil();
    // The result does not matter: the bytes are on the wire already and count as written, even
    // when the caller cannot block.
    waitFor(caller, nullptr, until, "writeFile", count);
    *done = static_cast<std::uint32_t>(fits);
    return platform::kErrorSuccess;
}

bool SerialPort::waitFor(kernel::SimThread& caller, kernel::Event* event, kernel::Micros deadline,
                         const char* call, std::uint32_t count) {
    if (scheduler_.isDriver(caller) || caller.killed()) {
        return false;
    }
    if (deadline == kernel::kNever) {
        caller.describeBlock("%s(serial port, %u bytes, no time-out)", call, count);
    } else {
        caller.describeBlock("%s(serial port, %u bytes, until %llu us)", call, count,
                             static_cast<unsigned long long>(deadline));
    }
    // Without an event the object count is 0, and the wait is a plain sleep until the deadline.
    kernel::KernelObject* objects[] = {event};
    const std::uint32_t result = kernel::WaitEngine::waitUntil(
        scheduler_, caller, objects, event != nullptr ? 1 : 0, false, deadline);
    // Running out of time is not a failure here; the loops in read and write notice it by
    // comparing the deadline with the clock.
    return result != platform::kWaitFailed;
}

// Only wakes a waiting read, which then fetches the bytes itself.
void SerialPort::bytesArrived() {
    arrived_.set(scheduler_);
}

void SerialPort::modemLinesChanged() {
    linesChanged_.set(scheduler_);
}

}  // namespace sim::hw
