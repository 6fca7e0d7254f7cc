#pragma once
// The handheld's serial port ("COM3:"): the stream device over the host end of the serial line,
// and the state a port driver keeps: line settings, time-outs, event mask, receive queue.
//
// Program face (through the open object and the serial service): every call returns an error
// code, kErrorSuccess when it went through. Settings stay with the port across opens, as a
// driver keeps them; an open discards stale input and raises RTS and DTR as the settings say,
// and the close drops both. Only one open at a time: a second fails with kErrorAccessDenied.
// Reads and writes block the calling thread in virtual time (see platform/serial.h for the
// time-out rules); the driver of the simulation never blocks, so its reads take what is queued
// and its writes return at once with their bytes on the wire.
//
// Control face, for tests: the faults, the line end, and the settings as the port holds them.
//
// Outside host face (the simulator's serial bridge): the port can lend the line's host end to a
// host outside the simulation, which then drives the line itself while the port stands aside.
#include <cstdint>
#include <memory>

#include "platform/serial.h"
#include "sim/hw/serial/serial_end.h"
#include "sim/hw/serial/serial_line_end.h"
#include "sim/hw/serial/serial_port_faults.h"
#include "sim/kernel/kernel_object.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/stream_object.h"

namespace sim::hw {

// The largest receive queue setupComm accepts.
inline constexpr std::uint32_t kMaxReceiveQueue = 64 * 1024;

class SerialPort final : public kernel::StreamDevice, private SerialEndListener {
public:
    SerialPort(kernel::Scheduler& scheduler, SerialLineEnd& end);
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    std::uint32_t open(std::uint32_t access, std::uint32_t share,
                       std::shared_ptr<kernel::StreamObject>* stream) override;

    std::uint32_t getCommState(platform::Dcb* dcb);
    // Sets the rate and frame of the line end; RTS and DTR "enable" raise the line, "disable"
    // drops it.
    std::uint32_t setCommState(const platform::Dcb& dcb);
    std::uint32_t getCommTimeouts(platform::CommTimeouts* timeouts);
    std::uint32_t setCommTimeouts(const platform::CommTimeouts& timeouts);
    std::uint32_t setCommMask(std::uint32_t mask);
    std::uint32_t getCommMask(std::uint32_t* mask);
    // CTS is the device's RTS, DSR the device's DTR.
    std::uint32_t getCommModemStatus(std::uint32_t* status);
    // kSetRts, kClrRts, kSetDtr, kClrDtr; refused while the line is under handshake control.
    std::uint32_t escapeCommFunction(std::uint32_t function);
    // Resizes the receive queue to `inQueue` bytes (1 ... kMaxReceiveQueue); writes have no
    // queue of their own, so `outQueue` is only accepted.
    std::uint32_t setupComm(std::uint32_t inQueue, std::uint32_t outQueue);
    std::uint32_t clearCommError(std::uint32_t* errors, platform::ComStat* status);
    std::uint32_t purgeComm(std::uint32_t flags);
    std::uint32_t read(kernel::SimThread& caller, void* buffer, std::uint32_t count,
                       std::uint32_t* done);
    // Output flow control by CTS holds a write back until CTS is on or the write time-out ends.
    std::uint32_t write(kernel::SimThread& caller, const void* buffer, std::uint32_t count,
                        std::uint32_t* done);

    // Lends the line's host end to `holder`, a host outside the simulation: it hears the end
    // instead of the port and drives its lines and bytes, and the port cannot be opened until
    // the end is taken back (kErrorAccessDenied, as for a second open). False, with nothing
    // changed, while the port is open or the end is lent already.
    bool lendEnd(SerialEndListener& holder);
    // Takes the end back from its holder: the lines drop, what is queued or on the way either
    // way is dropped, and the end takes the port's rate and frame again.
    void takeEndBack();
    bool endLent() const { return lent_; }

    SerialPortFaults& faults() { return faults_; }
    SerialLineEnd& end() { return end_; }
    bool isOpen() const { return open_; }
    const platform::Dcb& dcb() const { return dcb_; }
    const platform::CommTimeouts& timeouts() const { return timeouts_; }
    std::uint32_t mask() const { return mask_; }

private:
    friend class SerialPortObject;

    void release();
    void bytesArrived() override;
    void modemLinesChanged() override;
    void applyLines();
    void applyFrame();
    // Blocks `caller` until `event` is set or `deadline`; false when the wait cannot block (the
    // driver) or the thread is being ended.
    bool waitFor(kernel::SimThread& caller, kernel::Event* event, kernel::Micros deadline,
                 const char* call, std::uint32_t count);

    kernel::Scheduler& scheduler_;
    SerialLineEnd& end_;
    SerialPortFaults faults_;
    platform::Dcb dcb_;
    platform::CommTimeouts timeouts_;
    std::uint32_t mask_ = 0;
    bool open_ = false;
    bool lent_ = false;
    // Set by the line: a byte arrived; CTS or DSR changed.
    kernel::Event arrived_{true, false};
    kernel::Event linesChanged_{true, false};
};

}  // namespace sim::hw
