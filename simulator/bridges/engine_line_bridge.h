#pragma once
// The handheld's engine line ("COM3:") as the serial bridge's client holds it: the line's host
// end, lent by the handheld's port for as long as the client stays, driven by the client's
// rate, frame, RTS, DTR, flow control, purges and bytes, and heard for the engine's bytes
// (IAC doubled), modem lines (NOTIFY-MODEMSTATE under the client's mask) and line errors
// (NOTIFY-LINESTATE under its mask), which go back to the client. Every setting is answered
// with the value in use, as RFC 2217 asks.
//
// The client's bytes go on the wire at the line's pace; what the I/O thread handed over counts
// as work until it has left the wire, so a client cannot run ahead of the line by more than
// the channel's work limit. Bytes for the client that find its channel full are lost, as on an
// overrun, and the line state says so.
//
// Lives on the simulation's host thread: every call from its driver loop or its threads.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "sim/hw/serial/serial_line_end.h"
#include "sim/hw/serial/serial_port.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/timer.h"
#include "simulator/bridges/client_channel.h"
#include "simulator/bridges/com_port_command.h"

namespace simulator::bridges {

class EngineLineBridge final : private sim::hw::SerialEndListener {
public:
    static constexpr char kServerSignature[] = "talvik-sim engine line";
    // The rates a client may set.
    static constexpr std::uint32_t kSlowestRate = 50;
    static constexpr std::uint32_t kFastestRate = 4'000'000;

    EngineLineBridge(sim::kernel::Scheduler& scheduler, sim::hw::SerialPort& port);
    // Gives the line back if a client still holds it.
    ~EngineLineBridge() override;
    EngineLineBridge(const EngineLineBridge&) = delete;
    EngineLineBridge& operator=(const EngineLineBridge&) = delete;

    // A client came: it takes the line, or, while the handheld's own program has the port open,
    // is told so and closed.
    void attach(std::shared_ptr<ClientChannel> channel);
    // The client left: the line goes back to the port (its lines drop).
    void detach(const ClientChannel* channel);
    // The client agreed to the com port option: it hears the modem lines as they are now.
    void optionAgreed(const ClientChannel* channel);
    void toLine(const ClientChannel* channel, std::vector<std::uint8_t> bytes);
    void command(const ClientChannel* channel, const ComPortCommand& command);

    bool held() const { return channel_ != nullptr; }

private:
    void bytesArrived() override;
    void modemLinesChanged() override;

    bool current(const ClientChannel* channel) const {
        return channel != nullptr && channel == channel_.get();
    }
    void answer(const std::vector<std::uint8_t>& bytes);
    void setControl(std::uint8_t value);
    void purge(std::uint8_t what);
    // Puts what waits on the wire, unless hardware flow control holds it back.
    void sendWaiting();
    void wireEmptied();
    void forwardReceived();
    std::uint8_t modemState() const;
    std::uint8_t lineState() const;
    void notifyModem(bool always);
    void notifyLine();
    void release();

    sim::kernel::Scheduler& scheduler_;
    sim::hw::SerialPort& port_;
    sim::hw::SerialLineEnd& end_;
    std::shared_ptr<ClientChannel> channel_;

    bool hardwareFlow_ = false;
    bool suspended_ = false;
    std::uint8_t modemMask_ = 0;
    std::uint8_t lineMask_ = 0;
    std::uint8_t lastModem_ = 0;
    std::uint8_t lastLineSent_ = 0;
    std::uint8_t lineErrors_ = 0;  // seen since the last line state notification
    std::deque<std::uint8_t> waiting_;  // held back by hardware flow control
    std::size_t onWire_ = 0;            // handed to the wire, not yet credited
    sim::kernel::CallbackTimer wireTimer_{[this] { wireEmptied(); }};
};

}  // namespace simulator::bridges
