#pragma once
// One end of a serial line, as the device attached to it sees the wire: its rate, the control
// lines it drives (RTS, DTR) and sees (CTS, DSR: the other end's RTS and DTR), bytes to send and
// bytes received. The handheld's port and the scan engine each hold one end of the same line.
//
// Bytes leave at this end's rate, 10 bits a byte, one after another; they arrive at the other
// end at their exact virtual times, garbled when the two ends' rates differ.
#include <cstddef>
#include <cstdint>
#include <span>

#include "sim/kernel/virtual_time.h"

namespace sim::hw {

class SerialEndListener {
public:
    virtual ~SerialEndListener() = default;
    // New bytes are waiting at this end.
    virtual void bytesArrived() = 0;
    // CTS or DSR of this end changed.
    virtual void modemLinesChanged() = 0;
};

class SerialEnd {
public:
    virtual ~SerialEnd() = default;

    virtual void setRate(std::uint32_t baud) = 0;
    virtual std::uint32_t rate() const = 0;
    virtual void setRts(bool high) = 0;
    virtual bool rts() const = 0;
    virtual void setDtr(bool high) = 0;
    virtual bool dtr() const = 0;
    virtual bool cts() const = 0;
    virtual bool dsr() const = 0;

    // Puts the bytes on the wire after whatever this end is still sending; returns the virtual
    // time at which the last of them will have left.
    virtual kernel::Micros send(std::span<const std::uint8_t> bytes) = 0;
    // The time at which everything sent so far will have left (now when idle).
    virtual kernel::Micros sendingUntil() const = 0;

    // Bytes received and not yet taken.
    virtual std::size_t available() const = 0;
    // Takes up to out.size() received bytes; returns how many.
    virtual std::size_t receive(std::span<std::uint8_t> out) = 0;
    // The virtual time the most recent byte arrived at this end (for read interval rules).
    virtual kernel::Micros lastArrival() const = 0;
    virtual void discardReceived() = 0;

    // At most one listener; null to remove it.
    virtual void setListener(SerialEndListener* listener) = 0;
};

}  // namespace sim::hw
