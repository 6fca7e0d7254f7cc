/*
 * Runs a simulated barcode engine as a state machine driven by serial line callbacks, pod line
 * callbacks and timers. Arriving bytes become packets, wait in a queue until due, and then either
 * answer the engine's last decode message or go through a command table whose handlers return the
 * kind of reply. Decode messages and the revision text take a second route: they are marked as
 * waiting and leave only while the host's RTS is low. The power and sleep flags gate the line
 * callbacks, and the ready line is driven again after each change to those flags.
 */
#include "sim/hw/engine/scan_engine.h"

#include <algorithm>
#include <iterator>

#include "sim/hw/engine/engine_opcodes.h"
#include "sim/hw/engine/engine_symbologies.h"

namespace sim::hw {

using kernel::Micros;

namespace {

// OP_PARAM_WRITE: the beep code, then the parameter entries.
constexpr std::size_t kBeepCodeSize = 1;
// The no-read message, framed like data.
constexpr std::uint8_t kNoReadMessage[] = {'N', 'R'};
constexpr std::uint8_t kNoReadCodeType = 0x00;
// The data of the event packet sent unasked: "decode in progress".
constexpr std::uint8_t kEventData[] = {0x01};
constexpr std::size_t kReceiveChunk = 64;

constexpr std::uint32_t lineBit(std::uint32_t line) {
    return 1u << line;
}

// `delay` after `at`; kNever for a delay of kNever, and rather than wrapping.
constexpr Micros after(Micros at, Micros delay) {
    // Comparing against what is left up to kNever keeps the test itself from overflowing: with
    // `at` 5 below kNever, a delay of 4 is added and a delay of 5 gives kNever.
    return delay >= kernel::kNever - at ? kernel::kNever : at + delay;
}

}  // namespace

// Searched from the top by processCommand(); an opcode without an entry is answered with OP_NAK.
// OP_ACK and OP_NAK need no entry because process() takes them out first.
const ScanEngine::Command ScanEngine::kCommands[] = {
    {OP_REVISION_QUERY, &ScanEngine::revisionQuery},
    {OP_AIMER_OFF, &ScanEngine::aimerOff},
    {OP_AIMER_ON, &ScanEngine::aimerOn},
    {OP_PARAM_WRITE, &ScanEngine::paramWrite},
    {OP_SESSION_START, &ScanEngine::sessionStart},
    {OP_SESSION_STOP, &ScanEngine::sessionStop},
    {OP_SCANNER_ENABLE, &ScanEngine::scannerEnable},
};

ScanEngine::ScanEngine(kernel::Scheduler& scheduler, SerialEnd& line, PodLines& pod,
                       EngineOptions options)
    : scheduler_(scheduler), line_(line), pod_(pod), options_(options) {
    setRevision(kDefaultRevision);
    // Replaces the member's default of true with the pod's real state, before any callback can
    // consult it.
    powered_ = hasPower();
    line_.setRate(kEnginePowerOnRate);
    line_.setRts(false);
    line_.setListener(this);
    pod_.setObserver(this);
    // Needed here for an engine that starts without power, since powerUp() would otherwise be the
    // one to drive the line.
    driveReadyLine();
    if (powered_) {
        powerUp();
    }
}

// Unregisters first, so neither the line nor the pod calls into an engine being destroyed, then
// disarms the timers, whose handlers refer to it.
ScanEngine::~ScanEngine() {
    line_.setListener(nullptr);
    pod_.setObserver(nullptr);
    disarmAll();
}

// --- Control face ---

bool ScanEngine::presentBarcode(std::uint8_t codeType, std::span<const std::uint8_t> data) {
    // The length limit also guards the copy below: presentedData_ holds exactly kMaxBarcodeData
    // bytes.
    if (findSymbology(codeType) == nullptr || data.size() > kMaxBarcodeData) {
        return false;
    }
    presented_ = true;
    presentedType_ = codeType;
    presentedLength_ = data.size();
    std::copy(data.begin(), data.end(), presentedData_.begin());
    // A scan still looking finds the barcode once it has had time to decode it.
    const Micros now = scheduler_.now();
    // The decode must finish strictly before the scan ends. With a delay of 50 ms and an end at
    // 1000 ms, a barcode presented at 940 ms is found at 990 ms, while one presented at 950 ms is
    // too late. A scan that already has a find keeps its earlier deadline and reports whatever is
    // presented when that comes.
    if (decode_ == Decode::Scanning && !scanFinds_ && decodable() &&
        after(now, options_.decodeDelay) < scanEnd_) {
        scanFinds_ = true;
        armAt(scanTimer_, after(now, options_.decodeDelay));
    }
    return true;
}

bool ScanEngine::presentBarcode(std::string_view symbologyName, std::string_view data) {
    const Symbology* symbology = findSymbology(symbologyName);
    if (symbology == nullptr) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    return presentBarcode(symbology->codeType, {bytes, data.size()});
}

void ScanEngine::removeBarcode() {
    // A scan that was going to find this barcode is not touched here; scanEnds() checks again and
    // goes on looking.
    presented_ = false;
}

bool ScanEngine::setRevision(std::string_view text) {
    if (text.size() > revision_.size()) {
        return false;
    }
    std::copy(text.begin(), text.end(), revision_.begin());
    // Bytes of a longer earlier text stay in the array, so every reader has to stop at this
    // length.
    revisionLength_ = text.size();
    return true;
}

// The view points into revision_, so a later setRevision() changes the text under it.
std::string_view ScanEngine::revision() const {
    return {reinterpret_cast<const char*>(revision_.data()), revisionLength_};
}

void ScanEngine::clearFaults() {
    faults_ = EngineFaults{};
    if (!powered_) {
        // Nothing to catch up on without power: powerUp() reads the host's RTS itself.
        return;
    }
    if (asleep_) {
        // The host holds the wake line low while it waits for the ready line: a sound engine
        // wakes on that low line, as it would have at its falling edge.
        if (wakeLineHeldLow()) {
            wakePulse();
        }
    } else if (!ctsTimer_.armed()) {
        // A CTS delay already running keeps its deadline; following RTS again would push it back.
        followHostRts(scheduler_.now());
    }
}

bool ScanEngine::setParameter(std::uint16_t number, std::uint8_t value) {
    return parameters_.set(number, value);
}

// --- The line ---

void ScanEngine::bytesArrived() {
    if (!powered_ || asleep_) {
        // Bytes do not wake the engine; they are lost, and only the wake line ends its sleep.
        line_.discardReceived();
        return;
    }
    const Micros now = scheduler_.now();
    std::array<std::uint8_t, kReceiveChunk> chunk{};
    while (const std::size_t count = line_.receive(chunk)) {
        for (std::size_t i = 0; i < count; ++i) {
            if (assembler_.add(chunk[i]) == EnginePacketAssembler::Step::Complete) {
                received_.push(after(now, options_.processingDelay), assembler_.packet());
            }
        }
    }
    // The timer serves the oldest packet only, and processDue() arms it for the next. An armed
    // timer is left alone, so later packets cannot delay earlier ones.
    if (!received_.empty() && !processTimer_.armed()) {
        armAt(processTimer_, received_.front().due);
    }
    // Each arrival that leaves a packet unfinished restarts the timeout, so it measures the
    // silence since the last bytes and not the length of the whole packet.
    if (assembler_.partial()) {
        armAt(byteTimer_, after(now, options_.byteTimeout));
    } else {
        scheduler_.disarm(byteTimer_);
    }
    touch(now);
}

void ScanEngine::modemLinesChanged() {
    const bool high = line_.cts();
    if (high == hostRts_) {
        return;
    }
    // Kept up to date even while asleep or unpowered, so that the comparison above sees real
    // changes only.
    hostRts_ = high;
    if (!powered_ || asleep_) {
        return;
    }
    const Micros now = scheduler_.now();
    touch(now);
    if (high) {
        if (!faults_.neverRaiseCts) {
            armAt(ctsTimer_, after(now, options_.ctsDelay));
        }
        return;
    }
    // If the host drops RTS before ctsDelay has passed, CTS never rises for that request.
    scheduler_.disarm(ctsTimer_);
    if (line_.rts()) {
        line_.setRts(false);
    }
    // The delay gives the host time to empty its input after its own send. sendWaiting() checks
    // RTS again when it runs.
    if (revisionWaiting_ || waiting_ != Outgoing::None) {
        armAt(waitingTimer_, after(now, options_.processingDelay));
    }
}

void ScanEngine::raiseCts() {
    // Tests everything again, since a fault may have been set while the timer ran.
    if (powered_ && !asleep_ && line_.cts() && !faults_.neverRaiseCts) {
        line_.setRts(true);
    }
}

void ScanEngine::dropPartialPacket() {
    // The unfinished bytes go without an OP_NAK, and the next byte starts a new packet.
    assembler_.reset();
}

void ScanEngine::processDue() {
    const Micros now = scheduler_.now();
    while (!received_.empty() && received_.front().due <= now) {
        // Off the queue before it is processed, since processing may empty the queue.
        const EnginePacketQueue::Entry entry = received_.front();
        received_.pop();
        process(entry.packet());
    }
    if (!received_.empty()) {
        armAt(processTimer_, received_.front().due);
    }
}

void ScanEngine::process(std::span<const std::uint8_t> packet) {
    // Checked before the opcode is read, so a damaged OP_ACK does not count as an answer: it gets
    // an OP_NAK, and the decode message goes on waiting for its own answer or timeout.
    if (!msgIntact(packet)) {
        sendPacket(OP_NAK);
        return;
    }
    const std::uint8_t opcode = msgOpcode(packet);
    if (opcode == OP_ACK || opcode == OP_NAK) {
        hostAnswered(opcode == OP_ACK ? HostAnswer::Ack : HostAnswer::Nak);
        return;
    }
    processCommand(packet);
}

void ScanEngine::processCommand(std::span<const std::uint8_t> packet) {
    // These three faults come before the table lookup, so a command they hit has no effect on the
    // engine. The first that applies settles the reply.
    if (takeFault(faults_.silentCommands)) {
        return;
    }
    if (takeFault(faults_.nakCommands)) {
        sendPacket(OP_NAK);
        return;
    }
    if (takeFault(faults_.wrongOpcodeCommands)) {
        sendPacket(faults_.wrongOpcode);
        return;
    }
    const std::uint8_t opcode = msgOpcode(packet);
    const auto* command =
        std::find_if(std::begin(kCommands), std::end(kCommands),
                     [opcode](const Command& entry) { return entry.opcode == opcode; });
    if (command == std::end(kCommands)) {
        sendPacket(OP_NAK);
        return;
    }
    // Cleared first, so that a rate found here afterwards was asked for by this very command.
    rateAfterAnswer_ = 0;
    const Answer answer = (this->*command->handle)(packet);
    if (answer == Answer::None) {
        return;
    }
    const Micros left = sendPacket(answer == Answer::Ack ? OP_ACK : OP_NAK);
    if (rateAfterAnswer_ != 0) {
        // The answer still goes out at the old rate; the switch follows its last bit.
        pendingRate_ = rateAfterAnswer_;
        rateAfterAnswer_ = 0;
        scheduler_.arm(rateTimer_, left);
    }
}

void ScanEngine::switchRate() {
    if (powered_ && pendingRate_ != 0) {
        line_.setRate(pendingRate_);
    }
    pendingRate_ = 0;
}

// --- Commands ---

ScanEngine::Answer ScanEngine::revisionQuery(std::span<const std::uint8_t>) {
    // A flag and not a queue: two queries that come while the host's RTS is up are answered by one
    // report.
    revisionWaiting_ = true;
    trySendWaiting();
    return Answer::None;
}

ScanEngine::Answer ScanEngine::aimerOn(std::span<const std::uint8_t>) {
    aiming_ = true;
    return Answer::Ack;
}

ScanEngine::Answer ScanEngine::aimerOff(std::span<const std::uint8_t>) {
    aiming_ = false;
    return Answer::Ack;
}

ScanEngine::Answer ScanEngine::scannerEnable(std::span<const std::uint8_t>) {
    // Acknowledged without changing any state; scans start whether or not this command was sent.
    return Answer::Ack;
}

ScanEngine::Answer ScanEngine::paramWrite(std::span<const std::uint8_t> packet) {
    // Without the beep code the message is no parameter write.
    if (msgPayload(packet).size() < kBeepCodeSize) {
        return Answer::Nak;
    }
    const RunResult result = parameters_.applyRun(msgPayload(packet, kBeepCodeSize));
    if (!result.accepted) {
        return Answer::Nak;
    }
    // A result of 0 from baudForCode() leaves the rate alone, as processCommand() takes 0 to mean
    // no change.
    if (result.baudSet && !faults_.ignoreRateChange) {
        rateAfterAnswer_ = baudForCode(parameters_.get(PRM_HOST_BAUD));
    }
    return Answer::Ack;
}

ScanEngine::Answer ScanEngine::sessionStart(std::span<const std::uint8_t>) {
    // A new session replaces a running one, together with any of its data not yet delivered.
    endDecode();
    ++decodeRequests_;
    const Micros now = scheduler_.now();
    decode_ = Decode::Scanning;
    // The parameter counts tenths of a second: a value of 30 gives 30 * 100 ms, a scan of 3
    // seconds.
    scanEnd_ = now + parameters_.inEffect(PRM_SESSION_TIME) * kernel::millis(100);
    scanFinds_ = decodable() && after(now, options_.decodeDelay) < scanEnd_;
    // The plain addition cannot overflow, because scanFinds_ is true only if the sum lies before
    // scanEnd_.
    armAt(scanTimer_, scanFinds_ ? now + options_.decodeDelay : scanEnd_);
    return Answer::Ack;
}

ScanEngine::Answer ScanEngine::sessionStop(std::span<const std::uint8_t>) {
    // Ends the decode silently: no no-read message follows, and an answer still due from the host
    // will be ignored.
    endDecode();
    return Answer::Ack;
}

// --- Decoding ---

bool ScanEngine::decodable() const {
    const Symbology* symbology = findSymbology(presentedType_);
    return presented_ && symbology != nullptr && symbologyEnabled(*symbology, parameters_);
}

void ScanEngine::scanEnds() {
    if (decode_ != Decode::Scanning) {
        return;
    }
    if (scanFinds_ && !decodable()) {
        // The barcode went away or was switched off meanwhile: keep looking.
        scanFinds_ = false;
        // The second run of this handler finds scanFinds_ false and ends in the no-read message,
        // unless presentBarcode() has planned a new find by then.
        scheduler_.arm(scanTimer_, std::max(scheduler_.now(), scanEnd_));
        return;
    }
    decode_ = Decode::Delivering;
    deliveringBarcode_ = scanFinds_;
    if (scanFinds_) {
        ++decodes_;
        // -1 stands for no fault. The override lasts for one decode and changes only the reported
        // type; whether the barcode could be read was decided by its real one.
        const int reported = faults_.codeTypeOfNextDecode;
        faults_.codeTypeOfNextDecode = -1;
        const auto codeType = reported >= 0 ? static_cast<std::uint8_t>(reported) : presentedType_;
        transfer_.start(codeType, {presentedData_.data(), presentedLength_}, parameters_,
                        options_.maxPieceData);
    } else {
        ++noReads_;
        // The no-read message is one packet whatever size barcodes are cut to: the host knows
        // it by the first data bytes of a scan's only packet.
        transfer_.start(kNoReadCodeType, kNoReadMessage, parameters_, kMaxDecodePieceData);
    }
    const bool event = faults_.unexpectedPacketInNextDecode;
    faults_.unexpectedPacketInNextDecode = false;
    waiting_ = event ? Outgoing::Event : Outgoing::Piece;
    trySendWaiting();
}

void ScanEngine::hostAnswered(HostAnswer answer) {
    // A late or stray answer, such as an OP_ACK after the session was stopped, changes nothing.
    if (awaiting_ == Outgoing::None) {
        return;
    }
    scheduler_.disarm(answerTimer_);
    const Outgoing answered = awaiting_;
    awaiting_ = Outgoing::None;
    const bool accepted = answer == HostAnswer::Ack;
    using Resend = EngineDecodeTransfer::Resend;
    // Whatever the host makes of the event packet, the data follows it.
    const bool more =
        answered == Outgoing::Event ||
        (accepted ? transfer_.advance()
                  : transfer_.resend(answer == HostAnswer::Nak ? Resend::Rejected : Resend::Unanswered,
                                     options_.maxResends));
    if (more) {
        waiting_ = Outgoing::Piece;
        trySendWaiting();
        return;
    }
    // Reached with an OP_NAK or silence as well, once the resends are used up; such a barcode is
    // not recorded. The framed data must be read before endDecode() clears the transfer.
    if (accepted && answered == Outgoing::Piece && deliveringBarcode_) {
        const auto framed = transfer_.framed();
        delivered_.add(std::string(framed.begin(), framed.end()));
    }
    endDecode();
}

void ScanEngine::answerMissing() {
    hostAnswered(HostAnswer::None);
}

// Leaves revisionWaiting_ and waitingTimer_ alone, because a revision report may still be waiting
// for the host's RTS to drop.
void ScanEngine::endDecode() {
    decode_ = Decode::Idle;
    scheduler_.disarm(scanTimer_);
    scheduler_.disarm(answerTimer_);
    transfer_.clear();
    waiting_ = Outgoing::None;
    awaiting_ = Outgoing::None;
    touch(scheduler_.now());
}

// --- Sending ---

void ScanEngine::sendWaiting() {
    trySendWaiting();
}

void ScanEngine::trySendWaiting() {
    // The host is sending and will empty its input afterwards; wait until it is done.
    if (line_.cts()) {
        return;
    }
    if (revisionWaiting_) {
        revisionWaiting_ = false;
        transmit(writeMessage(out_, {.opcode = OP_REVISION_REPORT},
                              std::span(revision_).first(revisionLength_)));
    }
    // One decode message at a time: the next has to wait until the host has answered the last or
    // answerTimeout has passed.
    if (waiting_ == Outgoing::None || awaiting_ != Outgoing::None) {
        return;
    }
    const std::size_t size = waiting_ == Outgoing::Event
                                 ? writeMessage(out_, {.opcode = OP_EVENT_REPORT}, kEventData)
                                 : transfer_.buildPacket(out_);
    if (waiting_ == Outgoing::Piece && takeFault(faults_.corruptDecodeReports)) {
        corruptChecksum();
    }
    awaiting_ = waiting_;
    waiting_ = Outgoing::None;
    // The timeout counts from the moment the message has left the line, so a long message at a low
    // rate does not use it up.
    armAt(answerTimer_, after(transmit(size), options_.answerTimeout));
}

Micros ScanEngine::sendPacket(std::uint8_t opcode) {
    return transmit(writeMessage(out_, {.opcode = opcode}));
}

void ScanEngine::corruptChecksum() {
    // The message's own length byte locates the byte to spoil: a length of 4 picks out_[5].
    // Flipping all its bits changes it whatever it held.
    out_[out_[kMsgLength] + 1] ^= 0xFF;
}

Micros ScanEngine::transmit(std::size_t size) {
    if (takeFault(faults_.corruptSends)) {
        corruptChecksum();
    }
    if (takeFault(faults_.cutShortSends)) {
        // At least one byte is still sent: a message of 6 bytes cut short by 10 loses 5.
        size -= std::min<std::size_t>(faults_.cutShortBy, size - 1);
    }
    const Micros left = line_.send({out_.data(), size});
    touch(left);
    return left;
}

// --- Sleep and power ---

void ScanEngine::touch(Micros at) {
    // `at` may lie ahead, at the end of a message still being sent, and a later call with the
    // present time must not pull it back.
    lastActivity_ = std::max(lastActivity_, at);
    // An armed timer is not moved on each activity; idleCheck() works out the remaining time when
    // it fires.
    if (powered_ && !asleep_ && !idleTimer_.armed()) {
        armAt(idleTimer_, after(lastActivity_, options_.idleTime));
    }
}

bool ScanEngine::busy() const {
    return decode_ != Decode::Idle || revisionWaiting_ || !received_.empty() ||
           assembler_.partial() || rateTimer_.armed() || ctsTimer_.armed() || line_.rts();
}

void ScanEngine::idleCheck() {
    // options() lets idleTime become kNever after the timer was armed.
    if (!powered_ || asleep_ || options_.idleTime == kernel::kNever) {
        return;
    }
    const Micros now = scheduler_.now();
    if (busy()) {
        lastActivity_ = now;
    }
    // With an idle time of 10 s and the timer armed at 0 s, activity at 7 s makes the check at 10
    // s arm again for 17 s.
    const Micros due = after(lastActivity_, options_.idleTime);
    if (now < due) {
        armAt(idleTimer_, due);
        return;
    }
    fallAsleep();
}

void ScanEngine::fallAsleep() {
    asleep_ = true;
    // Does not disarm the scan, answer and rate timers, which is enough because busy() holds off
    // sleep while a decode or a rate change is pending.
    silence();
    driveReadyLine();
}

void ScanEngine::wakePulse() {
    if (!asleep_) {
        touch(scheduler_.now());
        return;
    }
    // Further pulses during the wake delay do not postpone the waking.
    if (!faults_.neverWake && !wakeTimer_.armed()) {
        armAt(wakeTimer_, after(scheduler_.now(), options_.wakeDelay));
    }
}

void ScanEngine::wakeUp() {
    if (!powered_ || !asleep_) {
        return;
    }
    asleep_ = false;
    driveReadyLine();
    touch(scheduler_.now());
    // RTS may have risen during sleep without being answered, and no new edge would come for it.
    followHostRts(scheduler_.now());
}

bool ScanEngine::wakeLineHeldLow() const {
    const std::uint32_t wake = lineBit(kEngineWakeLine);
    return (pod_.directions() & wake) != 0 && (pod_.outputLatches() & wake) == 0;
}

bool ScanEngine::hasPower() const {
    return pod_.podFitted() && pod_.supplied() &&
           (pod_.drivenHigh() & lineBit(kPodPowerDownLine)) == 0;
}

// Here `after` is the new line mask and hides the helper function of that name.
void ScanEngine::outputsChanged(std::uint32_t before, std::uint32_t after) {
    const std::uint32_t wake = lineBit(kEngineWakeLine);
    if (!hasPower()) {
        if (powered_) {
            powerDown();
        }
        return;
    }
    if (!powered_) {
        powerUp();
    }
    // If the same change also restored power, the engine is already awake and the pulse merely
    // counts as activity.
    if ((before & wake) != 0 && (after & wake) == 0) {
        wakePulse();
    }
}

void ScanEngine::podChanged() {
    if (powered_ && !hasPower()) {
        powerDown();
    } else if (!powered_ && hasPower()) {
        powerUp();
    }
}

// The presented barcode, the revision text, options, faults and counters survive; they belong to
// the test's side and not to the engine's memory.
void ScanEngine::powerDown() {
    powered_ = false;
    asleep_ = false;
    silence();
    disarmAll();
    decode_ = Decode::Idle;
    transfer_.clear();
    waiting_ = Outgoing::None;
    awaiting_ = Outgoing::None;
    revisionWaiting_ = false;
    aiming_ = false;
    rateAfterAnswer_ = 0;
    pendingRate_ = 0;
    parameters_.reset();
    line_.setRate(kEnginePowerOnRate);
    driveReadyLine();
}

void ScanEngine::powerUp() {
    powered_ = true;
    asleep_ = false;
    driveReadyLine();
    const Micros now = scheduler_.now();
    // Set outright, because touch() only moves the time forward and a message cut off by the
    // power-down may have left it in the future.
    lastActivity_ = now;
    touch(now);
    followHostRts(now);
}

void ScanEngine::followHostRts(Micros now) {
    // Reads the level directly, so the next modemLinesChanged() compares against the true state.
    hostRts_ = line_.cts();
    if (hostRts_ && !line_.rts() && !faults_.neverRaiseCts) {
        armAt(ctsTimer_, after(now, options_.ctsDelay));
    }
}

// Stops all dealings with the line, shared by sleep and power-down. CTS is dropped too, so the
// host does not go on sending to an engine that discards its bytes.
void ScanEngine::silence() {
    scheduler_.disarm(ctsTimer_);
    scheduler_.disarm(processTimer_);
    scheduler_.disarm(byteTimer_);
    scheduler_.disarm(waitingTimer_);
    received_.clear();
    assembler_.reset();
    line_.discardReceived();
    if (line_.rts()) {
        line_.setRts(false);
    }
}

void ScanEngine::armAt(Timer& timer, Micros deadline) {
    if (deadline == kernel::kNever) {
        // Disarming matters when the timer still holds an earlier deadline, which would otherwise
        // fire.
        scheduler_.disarm(timer);
    } else {
        scheduler_.arm(timer, deadline);
    }
}

void ScanEngine::driveReadyLine() {
    pod_.driveInput(kEngineReadyLine, !powered_ || asleep_);
}

void ScanEngine::disarmAll() {
    // Lists every timer member; a new one has to be added here, or it could fire after a
    // power-down or after the engine is destroyed.
    for (Timer* timer : {&ctsTimer_, &processTimer_, &rateTimer_, &scanTimer_, &answerTimer_,
                         &waitingTimer_, &byteTimer_, &idleTimer_, &wakeTimer_}) {
        scheduler_.disarm(*timer);
    }
}

}  // namespace sim::hw
