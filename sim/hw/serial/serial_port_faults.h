#pragma once
// The faults a test can put on the handheld's serial port: a call that fails (the next N times,
// the N times after some that pass, or always) with an error code, and writes that put only part
// of their bytes on the wire.
//
// Every call of the port has its own rule, so a test can make the port refuse to open, refuse
// its settings, lose its modem status, or fail a read or a write, each in isolation. A failing
// call changes nothing on the port or the line.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/results.h"

namespace sim::hw {

enum class SerialCall : std::uint8_t {
    Open,
    GetCommState,
    SetCommState,
    GetCommTimeouts,
    SetCommTimeouts,
    SetCommMask,
    GetCommMask,
    GetCommModemStatus,
    EscapeCommFunction,
    SetupComm,
    ClearCommError,
    PurgeComm,
    Read,
    Write,
};
inline constexpr std::size_t kSerialCallCount = static_cast<std::size_t>(SerialCall::Write) + 1;

class SerialPortFaults {
public:
    // The next `times` calls fail with `error` (after any already pending for that call).
    void failNext(SerialCall call, std::uint32_t times,
                  std::uint32_t error = platform::kErrorGenFailure);
    // The next `passing` calls succeed, then `times` fail with `error`: one call in the middle
    // of a sequence can be made to fail.
    void failAfter(SerialCall call, std::uint32_t passing, std::uint32_t times,
                   std::uint32_t error = platform::kErrorGenFailure);
    // Every call fails with `error` until cleared.
    void failAlways(SerialCall call, std::uint32_t error = platform::kErrorGenFailure);
    // The next `times` writes put at most `bytes` of their bytes on the wire.
    void shortenWrites(std::uint32_t bytes, std::uint32_t times = 1);
    void clear(SerialCall call);
    void clearAll();

    // The port's side: the error this call is to fail with (taking one from its count), or
    // kErrorSuccess.
    std::uint32_t take(SerialCall call);
    // The port's side: how many of `count` bytes this write is to send.
    std::uint32_t writeLength(std::uint32_t count);

private:
    struct Rule {
        std::uint32_t passing = 0;  // calls that succeed before the failing ones
        std::uint32_t remaining = 0;
        bool always = false;
        std::uint32_t error = platform::kErrorSuccess;
    };
    std::array<Rule, kSerialCallCount> rules_{};
    std::uint32_t shortWrites_ = 0;
    std::uint32_t shortWriteBytes_ = 0;
};

}  // namespace sim::hw
