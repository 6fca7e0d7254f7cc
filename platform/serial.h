#pragma once
// Serial ports. A port is opened by name through Files::createFile ("COM3:"), read and written
// with readFile and writeFile, and closed with closeHandle; these calls set its line, its
// time-outs and its control lines.
//
// Reads follow the platform's time-out rules: a read returns when the requested bytes have
// arrived; when, after the first byte, the gap to the next one exceeds the read interval; or
// when the total time-out (per byte x bytes requested + constant) runs out; each time with the
// bytes it has. All three zero means no time-out. An interval of 0xFFFFFFFF with both totals 0
// returns at once with what is queued. The gap is measured between byte arrivals, so bytes that
// were queued long before the read do not restart it. An interval and a per-byte total of
// 0xFFFFFFFF with a constant in between return at once with what is queued, or with the first
// byte to arrive, or with nothing when the constant runs out.
//
// A write returns when its bytes have left; with a write total time-out (per byte x bytes +
// constant) shorter than the wire time, it returns then, with only the bytes that went out.
#include <cstdint>

#include "platform/handle.h"

namespace platform {

// Line settings, with the fields of the platform's device control block that matter here.
struct Dcb {
    std::uint32_t baudRate = 9600;
    bool binary = true;
    bool parity = false;           // parity checking
    bool outxCtsFlow = false;      // output flow control by CTS
    bool outxDsrFlow = false;      // output flow control by DSR
    std::uint8_t dtrControl = 1;   // kDtrControl...
    bool dsrSensitivity = false;
    bool txContinueOnXoff = true;
    bool outX = false;             // XON/XOFF on output
    bool inX = false;              // XON/XOFF on input
    bool errorChar = false;
    bool null = false;
    std::uint8_t rtsControl = 1;   // kRtsControl...
    bool abortOnError = false;
    std::uint16_t xonLim = 0;
    std::uint16_t xoffLim = 0;
    std::uint8_t byteSize = 8;
    std::uint8_t parityMode = 0;   // kNoParity...
    std::uint8_t stopBits = 0;     // kOneStopBit...
    char xonChar = 0x11;
    char xoffChar = 0x13;
    char errorCharacter = 0;
    char eofChar = 0;
    char evtChar = 0;
};

inline constexpr std::uint8_t kDtrControlDisable = 0;
inline constexpr std::uint8_t kDtrControlEnable = 1;
inline constexpr std::uint8_t kDtrControlHandshake = 2;
inline constexpr std::uint8_t kRtsControlDisable = 0;
inline constexpr std::uint8_t kRtsControlEnable = 1;
inline constexpr std::uint8_t kRtsControlHandshake = 2;
inline constexpr std::uint8_t kRtsControlToggle = 3;
inline constexpr std::uint8_t kNoParity = 0;
inline constexpr std::uint8_t kOddParity = 1;
inline constexpr std::uint8_t kEvenParity = 2;
inline constexpr std::uint8_t kOneStopBit = 0;
inline constexpr std::uint8_t kOne5StopBits = 1;
inline constexpr std::uint8_t kTwoStopBits = 2;

struct CommTimeouts {
    std::uint32_t readIntervalTimeout = 0;
    std::uint32_t readTotalTimeoutMultiplier = 0;
    std::uint32_t readTotalTimeoutConstant = 0;
    std::uint32_t writeTotalTimeoutMultiplier = 0;
    std::uint32_t writeTotalTimeoutConstant = 0;
};

// What clearCommError reports of the queues.
struct ComStat {
    bool ctsHold = false;
    std::uint32_t inQueue = 0;   // bytes received and not yet read
    std::uint32_t outQueue = 0;  // bytes not yet sent
};

// Event mask bits.
inline constexpr std::uint32_t kEvRxChar = 0x0001;
inline constexpr std::uint32_t kEvCts = 0x0008;
inline constexpr std::uint32_t kEvDsr = 0x0010;
inline constexpr std::uint32_t kEvRlsd = 0x0020;

// Line errors reported by clearCommError.
inline constexpr std::uint32_t kCeRxOver = 0x0001;  // the receive queue was full: bytes lost
inline constexpr std::uint32_t kCeFrame = 0x0008;   // bytes arrived at another rate than ours

// Modem status bits.
inline constexpr std::uint32_t kMsCtsOn = 0x0010;
inline constexpr std::uint32_t kMsDsrOn = 0x0020;
inline constexpr std::uint32_t kMsRingOn = 0x0040;
inline constexpr std::uint32_t kMsRlsdOn = 0x0080;

// Escape functions.
inline constexpr std::uint32_t kSetRts = 3;
inline constexpr std::uint32_t kClrRts = 4;
inline constexpr std::uint32_t kSetDtr = 5;
inline constexpr std::uint32_t kClrDtr = 6;

// Purge flags.
inline constexpr std::uint32_t kPurgeTxAbort = 0x0001;
inline constexpr std::uint32_t kPurgeRxAbort = 0x0002;
inline constexpr std::uint32_t kPurgeTxClear = 0x0004;
inline constexpr std::uint32_t kPurgeRxClear = 0x0008;

class Serial {
public:
    virtual ~Serial() = default;

    virtual bool getCommState(Handle port, Dcb* dcb) = 0;
    virtual bool setCommState(Handle port, const Dcb& dcb) = 0;
    virtual bool getCommTimeouts(Handle port, CommTimeouts* timeouts) = 0;
    virtual bool setCommTimeouts(Handle port, const CommTimeouts& timeouts) = 0;
    virtual bool setCommMask(Handle port, std::uint32_t mask) = 0;
    virtual bool getCommMask(Handle port, std::uint32_t* mask) = 0;
    virtual bool getCommModemStatus(Handle port, std::uint32_t* status) = 0;
    virtual bool escapeCommFunction(Handle port, std::uint32_t function) = 0;
    // Receive and transmit queue sizes.
    virtual bool setupComm(Handle port, std::uint32_t inQueue, std::uint32_t outQueue) = 0;
    // Reports and clears line errors; `errors` and `status` may be null.
    virtual bool clearCommError(Handle port, std::uint32_t* errors, ComStat* status) = 0;
    virtual bool purgeComm(Handle port, std::uint32_t flags) = 0;
};

}  // namespace platform
