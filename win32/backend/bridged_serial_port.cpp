/*
 * Makes a serial port served over TCP by RFC 2217 telnet look like a local one to callers of the
 * comm functions. A reader thread feeds what the socket delivers to telnet_, and data, negotiation
 * and subnegotiation act on it, storing results under state_ and signalling changed_. Calls such
 * as read, write and setCommState run on the caller's thread and wait on changed_ for bytes,
 * answers or the end of the connection. commands_ admits one command at a time and sending_ keeps
 * each message whole on the wire. command takes commands_, sending_ and state_ itself, so it must
 * be called with none of them held.
 */
#include "win32/backend/bridged_serial_port.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "simulator/bridges/telnet_codes.h"
#include "win32/backend/tcp_client.h"

namespace win32 {

namespace {

using namespace simulator::bridges::telnet;
using Clock = std::chrono::steady_clock;

constexpr wchar_t kPortsKey[] = L"Software\\TalvikKit\\Ports";
constexpr char kScheme[] = "rfc2217://";
// The wait is for each command, so setCommState, which sends seven, can take several times as
// long.
constexpr auto kAnswerWait = std::chrono::seconds(1);
// Bounds the memory used when nobody reads; bytes beyond it are dropped and reported as CE_RXOVER.
constexpr std::size_t kMostReceived = 64 * 1024;

// The open ports by their handles' values.
std::mutex g_portsLock;
// Callers hold g_portsLock for as long as they use the map or an iterator into it.
std::map<std::uintptr_t, std::shared_ptr<BridgedSerialPort>>& ports() {
    static std::map<std::uintptr_t, std::shared_ptr<BridgedSerialPort>> open;
    return open;
}

std::uintptr_t key(HANDLE handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

// Indexed by the Dcb's parityMode, 0 to 4, and kStopCodes by its stopBits, 0 to 2; setCommState
// checks both ranges before indexing.
constexpr std::uint8_t kParityCodes[] = {kParityNone, kParityOdd, kParityEven, kParityMark,
                                         kParitySpace};
constexpr std::uint8_t kStopCodes[] = {kStopOne, kStopOneAndHalf, kStopTwo};

// Frames one com port command. A value byte equal to IAC (255) is doubled, or the server would
// take it for the start of a telnet command: the rate 65280, bytes 00 00 FF 00, goes out as 00 00
// FF FF 00.
void appendCommand(std::vector<std::uint8_t>& out, std::uint8_t code,
                   const std::vector<std::uint8_t>& value) {
    out.insert(out.end(), {kIac, kSb, kComPort, code});
    for (const std::uint8_t byte : value) {
        out.push_back(byte);
        if (byte == kIac) {
            out.push_back(kIac);
        }
    }
    out.insert(out.end(), {kIac, kSe});
}

// When a read of `count` bytes begun at `start` is to end, by the time-outs; nothing: never.
struct ReadPlan {
    bool immediate = false;
    bool firstByteEnds = false;
    std::optional<Clock::time_point> total;
    std::optional<std::chrono::milliseconds> interval;
};

// Turns the time-outs into a plan. An interval of kMax with both totals zero returns what is
// already there; kMax for interval and multiplier with a constant between waits up to that
// constant for a first byte. Otherwise the total is multiplier times count plus constant: 2 ms, 10
// bytes and 100 ms give 120 ms. With all three zero there is no deadline, and the read waits for
// the full count.
ReadPlan planRead(const platform::CommTimeouts& t, std::uint32_t count, Clock::time_point start) {
    constexpr std::uint32_t kMax = 0xFFFFFFFFu;
    ReadPlan plan;
    if (t.readIntervalTimeout == kMax && t.readTotalTimeoutMultiplier == 0 &&
        t.readTotalTimeoutConstant == 0) {
        plan.immediate = true;
        return plan;
    }
    if (t.readIntervalTimeout == kMax && t.readTotalTimeoutMultiplier == kMax &&
        t.readTotalTimeoutConstant > 0 && t.readTotalTimeoutConstant < kMax) {
        plan.firstByteEnds = true;
        plan.total = start + std::chrono::milliseconds(t.readTotalTimeoutConstant);
        return plan;
    }
    // 64 bits, as the product of two 32-bit values can overflow 32.
    const std::uint64_t total =
        std::uint64_t{t.readTotalTimeoutMultiplier} * count + t.readTotalTimeoutConstant;
    if (total != 0) {
        plan.total = start + std::chrono::milliseconds(total);
    }
    if (t.readIntervalTimeout != 0) {
        plan.interval = std::chrono::milliseconds(t.readIntervalTimeout);
    }
    return plan;
}

}  // namespace

// Looks the port name up as a registry value whose text is the scheme followed by the server. A
// null name, a missing value, one too long for the buffer or one with another scheme gives
// nothing, meaning the port is not bridged.
std::optional<std::string> BridgedSerialPort::mappedServer(const char16_t* portName) {
    wchar_t text[128] = {};
    DWORD size = sizeof text - sizeof(wchar_t);
    if (portName == nullptr ||
        RegGetValueW(HKEY_LOCAL_MACHINE, kPortsKey, reinterpret_cast<const wchar_t*>(portName),
                     RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::string address;
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        address += static_cast<char>(*c & 0x7F);
    }
    if (address.rfind(kScheme, 0) != 0) {
        return std::nullopt;
    }
    // sizeof counts the terminator, so one less is the length of the scheme.
    return address.substr(sizeof kScheme - 1);
}

// The caller needs a real handle, so an event is created purely for its value, which the system
// gives to no other open object of the process. On failure the last reference to the port goes
// away and its destructor ends the connection.
HANDLE BridgedSerialPort::open(const std::string& server) {
    std::shared_ptr<BridgedSerialPort> port(new BridgedSerialPort());
    if (!port->connectTo(server)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE identity = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (identity == nullptr) {
        return INVALID_HANDLE_VALUE;
    }
    std::lock_guard lock(g_portsLock);
    ports()[key(identity)] = std::move(port);
    return identity;
}

// The returned reference keeps the port alive for the call in progress even if another thread
// closes the handle meanwhile.
std::shared_ptr<BridgedSerialPort> BridgedSerialPort::find(HANDLE handle) {
    std::lock_guard lock(g_portsLock);
    const auto found = ports().find(key(handle));
    return found != ports().end() ? found->second : nullptr;
}

bool BridgedSerialPort::close(HANDLE handle) {
    // Declared outside the locked block so that the port, if this is its last reference, is
    // destroyed after g_portsLock is released; ending the connection must not hold up other ports.
    std::shared_ptr<BridgedSerialPort> port;
    {
        std::lock_guard lock(g_portsLock);
        const auto found = ports().find(key(handle));
        if (found == ports().end()) {
            return false;
        }
        port = std::move(found->second);
        ports().erase(found);
    }
    // Closed after the entry is gone, because the system may reuse the value at once for a port
    // being opened on another thread.
    CloseHandle(handle);
    return true;
}

bool BridgedSerialPort::connectTo(const std::string& server) {
    socket_ = connectTcp(server);
    if (socket_ == INVALID_SOCKET) {
        return false;
    }
    // Set before the reader thread starts: that thread clears it when the connection ends, and a
    // later assignment here could hide the loss.
    connected_ = true;
    telnet_.setBinary(true);
    reader_ = std::thread([this] { readServer(); });
    // We send com port commands and take binary both ways.
    if (!send({kIac, kWill, kComPort, kIac, kWill, kBinary, kIac, kDo, kBinary})) {
        return false;
    }
    // The line errors, and the shift register emptying, which ends a write.
    const auto mask = command(kSetLineStateMask, {kLineShiftEmpty | kLineFramingError |
                                                  kLineOverrun});
    std::lock_guard lock(state_);
    // Write completion can rely on notifications only if the server confirms the shift-empty bit.
    // A refusal or a missing answer is no failure; awaitSent then estimates the time instead.
    reportsSent_ = mask && mask->size() == 1 && ((*mask)[0] & kLineShiftEmpty) != 0;
    return connected_;
}

BridgedSerialPort::~BridgedSerialPort() {
    closeTcp(socket_, reader_);
}

// Runs on the reader thread until the peer closes, recv fails or feed refuses the input. Clearing
// connected_ and waking all waiters matters most, since a read or write without time-outs has
// nothing else to end it.
void BridgedSerialPort::readServer() {
    std::uint8_t buffer[4096];
    for (;;) {
        const int got = ::recv(socket_, reinterpret_cast<char*>(buffer), sizeof buffer, 0);
        if (got <= 0 || !telnet_.feed(std::span(buffer, static_cast<std::size_t>(got)))) {
            break;
        }
    }
    std::lock_guard lock(state_);
    connected_ = false;
    changed_.notify_all();
}

// lastArrival_ is set once for the whole batch and is what read measures its interval time-out
// from.
void BridgedSerialPort::data(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(state_);
    for (const std::uint8_t byte : bytes) {
        if (received_.size() < kMostReceived) {
            received_.push_back(byte);
        } else {
            errors_ |= CE_RXOVER;
        }
    }
    lastArrival_ = Clock::now();
    changed_.notify_all();
}

void BridgedSerialPort::negotiation(std::uint8_t command, std::uint8_t option) {
    // Our own requests are already made; refuse what we did not ask for.
    const bool ours = option == kComPort || option == kBinary || option == kSuppressGoAhead;
    // WILL is answered with DONT and DO with WONT. WONT and DONT get no reply, as answering
    // refusals could set off an endless exchange.
    if (!ours && (command == kWill || command == kDo)) {
        send({kIac, command == kWill ? kDont : kWont, option});
    }
}

// Server codes are the client's codes plus kServerOffset. Unrelated options and empty payloads are
// passed over with true, so they do not end the connection.
bool BridgedSerialPort::subnegotiation(std::uint8_t option,
                                       std::span<const std::uint8_t> payload) {
    if (option != kComPort || payload.empty()) {
        return true;
    }
    const std::uint8_t code = payload[0];
    std::lock_guard lock(state_);
    if (code == kNotifyModemState + kServerOffset && payload.size() == 2) {
        modem_ = payload[1];
    } else if (code == kNotifyLineState + kServerOffset && payload.size() == 2) {
        errors_ |= ((payload[1] & kLineFramingError) != 0 ? CE_FRAME : 0u) |
                   ((payload[1] & kLineOverrun) != 0 ? CE_OVERRUN : 0u);
        const bool empty = (payload[1] & kLineShiftEmpty) != 0;
        // Counts changes from busy to empty, not reports, so a repeated empty report does not
        // finish a write that has yet to start.
        if (empty && !shiftEmpty_) {
            ++emptied_;
        }
        wentBusy_ = wentBusy_ || !empty;
        shiftEmpty_ = empty;
    }
    // Only the answer the command waits for ends its wait; a notification between (the
    // engine's CTS right after RTS) must not take its place.
    if (awaited_ && code == *awaited_ + kServerOffset) {
        answeredCode_ = *awaited_;
        answer_.assign(payload.begin() + 1, payload.end());
    }
    changed_.notify_all();
    return true;
}

// Negotiation replies come from the reader thread while commands and writes come from callers; the
// lock stops one message landing inside another.
bool BridgedSerialPort::send(const std::vector<std::uint8_t>& bytes) {
    std::lock_guard lock(sending_);
    return sendAll(socket_, bytes);
}

// Sends a command and returns the value the server answers with, or nothing if sending fails, the
// wait runs out or the connection ends. An answer without a value is an empty vector, not nothing.
// It must not be called on the reader thread, which has to be free to deliver the answer.
std::optional<std::vector<std::uint8_t>> BridgedSerialPort::command(
    std::uint8_t code, const std::vector<std::uint8_t>& value) {
    std::lock_guard turn(commands_);
    {
        std::lock_guard lock(state_);
        answeredCode_.reset();
        // Set before sending, because the answer can arrive before the wait begins.
        awaited_ = code;
    }
    std::vector<std::uint8_t> bytes;
    appendCommand(bytes, code, value);
    if (!send(bytes)) {
        return std::nullopt;
    }
    std::unique_lock lock(state_);
    const bool answered = changed_.wait_for(lock, kAnswerWait, [&] {
        return answeredCode_.has_value() || !connected_;
    });
    awaited_.reset();
    // The wait also succeeds when the connection drops, so the answer itself has to be checked
    // too.
    if (!answered || !answeredCode_) {
        return std::nullopt;
    }
    return answer_;
}

// Hands over buffered bytes, then waits for more until the plan ends the read. A time-out or a
// lost connection is still success, with the number of bytes got in done.
bool BridgedSerialPort::read(void* buffer, std::uint32_t count, std::uint32_t* done) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint32_t got = 0;
    std::unique_lock lock(state_);
    const ReadPlan plan = planRead(timeouts_, count, Clock::now());
    auto take = [&] {
        while (got < count && !received_.empty()) {
            out[got++] = received_.front();
            received_.pop_front();
        }
    };
    take();
    while (got < count && !plan.immediate && !(plan.firstByteEnds && got > 0) && connected_) {
        std::optional<Clock::time_point> until = plan.total;
        // The interval counts only once a byte has been handed over, and its deadline moves with
        // each arrival. With a 20 ms interval and a 100 ms total, a lone byte at 30 ms ends the
        // read at 50 ms.
        if (plan.interval && got > 0) {
            const auto byInterval = lastArrival_ + *plan.interval;
            until = until ? std::min(*until, byInterval) : byInterval;
        }
        if (until) {
            // changed_ is also signalled for modem and line reports, so the deadline is checked
            // afresh on each pass.
            if (Clock::now() >= *until) {
                break;
            }
            changed_.wait_until(lock, *until);
        } else {
            changed_.wait(lock);
        }
        take();
    }
    *done = got;
    return true;
}

// Sends the bytes with IAC doubled, then waits for them to leave the line. done counts the
// caller's bytes, not the doubled ones. A time-out returns true with done as awaitSent reports it.
bool BridgedSerialPort::write(const void* buffer, std::uint32_t count, std::uint32_t* done) {
    std::vector<std::uint8_t> bytes;
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    for (std::uint32_t i = 0; i < count; ++i) {
        bytes.push_back(in[i]);
        if (in[i] == kIac) {
            bytes.push_back(kIac);
        }
    }
    std::uint64_t emptiedBefore = 0;
    {
        std::lock_guard lock(state_);
        // Noted before sending, since the line may empty again before awaitSent starts to wait.
        emptiedBefore = emptied_;
        wentBusy_ = false;
    }
    if (!send(bytes)) {
        *done = 0;
        SetLastError(ERROR_GEN_FAILURE);
        return false;
    }
    *done = count == 0 ? 0 : awaitSent(count, emptiedBefore);
    std::lock_guard lock(state_);
    if (!connected_ && *done < count) {
        SetLastError(ERROR_GEN_FAILURE);
        return false;
    }
    return true;
}

// Works in half bits to keep one and a half stop bits whole. Ten bytes at 9600 with 8 data bits,
// no parity and one stop bit are 20 half bits each, giving 10417 microseconds with the final 1
// that covers rounding down. Reads dcb_, so the caller holds state_.
std::chrono::microseconds BridgedSerialPort::wireTime(std::uint32_t count) const {
    // A start bit, the data bits, the parity bit if any and the stop bits (one and a half
    // counted as two halves of three).
    constexpr std::uint32_t kHalfStops[] = {2, 3, 4};
    const std::uint32_t halfBits = 2 * (1 + dcb_.byteSize + (dcb_.parityMode != 0 ? 1 : 0)) +
                                   kHalfStops[std::min<std::uint32_t>(dcb_.stopBits, 2)];
    const std::uint64_t rate = std::max<std::uint32_t>(dcb_.baudRate, 1);
    return std::chrono::microseconds(std::uint64_t{count} * halfBits * 1000000 / (2 * rate) + 1);
}

std::uint32_t BridgedSerialPort::awaitSent(std::uint32_t count, std::uint64_t emptiedBefore) {
    std::unique_lock lock(state_);
    const auto start = Clock::now();
    std::optional<Clock::time_point> limit;
    const std::uint64_t total = std::uint64_t{timeouts_.writeTotalTimeoutMultiplier} * count +
                                timeouts_.writeTotalTimeoutConstant;
    if (total != 0) {
        limit = start + std::chrono::milliseconds(total);
    }
    // Without reports the write ends after the computed wire time, or at the time-out if that is
    // sooner, and counts as complete unless the connection is lost.
    if (!reportsSent_) {
        const auto byWire = start + wireTime(count);
        changed_.wait_until(lock, limit ? std::min(*limit, byWire) : byWire,
                            [&] { return !connected_; });
        return connected_ ? count : 0;
    }
    // Compares counters rather than testing shiftEmpty_, which may still be true from before this
    // write.
    auto sent = [&] { return emptied_ != emptiedBefore || !connected_; };
    if (limit) {
        changed_.wait_until(lock, *limit, sent);
    } else {
        changed_.wait(lock, sent);
    }
    if (emptied_ != emptiedBefore) {
        return count;
    }
    if (!connected_) {
        return 0;
    }
    // The time-out: what is still held or on its way is dropped, as a port's driver drops it.
    // Nothing went if the line never got busy; how much of a begun write went is not told, so
    // the bytes count as gone.
    const std::uint32_t went = wentBusy_ ? count : 0;
    // command locks state_ itself, and the reader thread needs it to store the answer.
    lock.unlock();
    command(kPurgeData, {kPurgeTransmit});
    return went;
}

bool BridgedSerialPort::getCommState(platform::Dcb* dcb) {
    std::lock_guard lock(state_);
    *dcb = dcb_;
    return true;
}

// Checks the ranges, then applies the settings one command at a time, stopping at the first
// without an answer. dcb_ changes only after all have been answered, so getCommState does not
// report settings that were not completed.
bool BridgedSerialPort::setCommState(const platform::Dcb& dcb) {
    if (dcb.byteSize < 5 || dcb.byteSize > 8 || dcb.parityMode > 4 || dcb.stopBits > 2 ||
        dcb.baudRate == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const std::uint32_t rate = dcb.baudRate;
    const bool settled =
        command(kSetBaudRate, {static_cast<std::uint8_t>(rate >> 24),
                               static_cast<std::uint8_t>(rate >> 16),
                               static_cast<std::uint8_t>(rate >> 8),
                               static_cast<std::uint8_t>(rate)})
            .has_value() &&
        command(kSetDataSize, {dcb.byteSize}).has_value() &&
        command(kSetParity, {kParityCodes[dcb.parityMode]}).has_value() &&
        command(kSetStopSize, {kStopCodes[dcb.stopBits]}).has_value() &&
        command(kSetControl, {dcb.outxCtsFlow ? kOutboundFlowHardware : kOutboundFlowNone})
            .has_value() &&
        command(kSetControl,
                {dcb.dtrControl == platform::kDtrControlDisable ? kDtrOff : kDtrOn})
            .has_value() &&
        command(kSetControl,
                {dcb.rtsControl == platform::kRtsControlDisable ? kRtsOff : kRtsOn})
            .has_value();
    if (!settled) {
        SetLastError(ERROR_GEN_FAILURE);
        return false;
    }
    std::lock_guard lock(state_);
    dcb_ = dcb;
    return true;
}

bool BridgedSerialPort::getCommTimeouts(platform::CommTimeouts* timeouts) {
    std::lock_guard lock(state_);
    *timeouts = timeouts_;
    return true;
}

bool BridgedSerialPort::setCommTimeouts(const platform::CommTimeouts& timeouts) {
    std::lock_guard lock(state_);
    timeouts_ = timeouts;
    return true;
}

bool BridgedSerialPort::setCommMask(std::uint32_t mask) {
    std::lock_guard lock(state_);
    mask_ = mask;
    return true;
}

bool BridgedSerialPort::getCommMask(std::uint32_t* mask) {
    std::lock_guard lock(state_);
    *mask = mask_;
    return true;
}

// Answers from the last notification without asking the server, and fails once disconnected, when
// that state would be stale. Bits other than CTS and DSR are masked out: 0xB0 is returned as 0x30.
bool BridgedSerialPort::getCommModemStatus(std::uint32_t* status) {
    std::lock_guard lock(state_);
    if (!connected_) {
        SetLastError(ERROR_GEN_FAILURE);
        return false;
    }
    // The server's modem state bits are the platform's MS_* bits.
    *status = modem_ & (kModemCts | kModemDsr);
    return true;
}

bool BridgedSerialPort::escapeCommFunction(std::uint32_t function) {
    std::uint8_t value = 0;
    switch (function) {
        case platform::kSetRts:
            value = kRtsOn;
            break;
        case platform::kClrRts:
            value = kRtsOff;
            break;
        case platform::kSetDtr:
            value = kDtrOn;
            break;
        case platform::kClrDtr:
            value = kDtrOff;
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
    }
    // Under handshake control RTS belongs to flow control and may not be set by hand; DTR is
    // unaffected.
    if (dcb_.rtsControl == platform::kRtsControlHandshake &&
        (function == platform::kSetRts || function == platform::kClrRts)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (!command(kSetControl, {value})) {
        SetLastError(ERROR_GEN_FAILURE);
        return false;
    }
    return true;
}

// The sizes have no effect beyond the zero check; received_ stays bounded by kMostReceived.
bool BridgedSerialPort::setupComm(std::uint32_t inQueue, std::uint32_t) {
    if (inQueue == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

// Errors gather between calls and are cleared here even when the caller passes no place for them.
// The status tells whether output is held, which is when CTS flow control is on and CTS is low,
// and how many bytes wait to be read.
bool BridgedSerialPort::clearCommError(std::uint32_t* errors, platform::ComStat* status) {
    std::lock_guard lock(state_);
    if (errors != nullptr) {
        *errors = errors_;
    }
    errors_ = 0;
    if (status != nullptr) {
        *status = {dcb_.outxCtsFlow && (modem_ & kModemCts) == 0,
                   static_cast<std::uint32_t>(received_.size()), 0};
    }
    return true;
}

bool BridgedSerialPort::purgeComm(std::uint32_t flags) {
    const bool receive = (flags & (platform::kPurgeRxAbort | platform::kPurgeRxClear)) != 0;
    const bool transmit = (flags & (platform::kPurgeTxAbort | platform::kPurgeTxClear)) != 0;
    if (receive) {
        // Held for the clearing alone, as command below takes state_ again.
        std::lock_guard lock(state_);
        received_.clear();
    }
    // Flags naming neither direction succeed without a message to the server.
    if (receive || transmit) {
        const std::uint8_t what = receive && transmit ? kPurgeBoth
                                  : receive           ? kPurgeReceive
                                                      : kPurgeTransmit;
        if (!command(kPurgeData, {what})) {
            SetLastError(ERROR_GEN_FAILURE);
            return false;
        }
    }
    return true;
}

}  // namespace win32
