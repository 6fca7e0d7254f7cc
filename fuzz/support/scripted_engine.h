#pragma once
// A stand-in for the scan engine on the device end of the handheld's serial line that sends
// given bytes, piece by piece, as the engine sends the packets of a scan: the first piece at
// once, each next one 1 ms after the host has dropped RTS at the end of its reply (the host
// empties its input after each send of its own, so a packet sent earlier would be lost). CTS
// is always on; what the host sends is taken and dropped.
//
// The pieces are the whole frames of the bytes (a length byte L >= 4 and L + 1 more), the rest
// after the last of them going out as one more piece.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/hw/serial/serial_end.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/timer.h"

namespace talvik::fuzz {

class ScriptedEngine final : public sim::hw::SerialEndListener {
public:
    ScriptedEngine(sim::kernel::Scheduler& scheduler, sim::hw::SerialEnd& line,
                   std::span<const std::uint8_t> bytes);
    ~ScriptedEngine() override;
    ScriptedEngine(const ScriptedEngine&) = delete;
    ScriptedEngine& operator=(const ScriptedEngine&) = delete;

    // Sends the first piece; the host's port must be open and at the line's rate.
    void start();
    std::size_t piecesSent() const { return next_; }

    void bytesArrived() override;
    void modemLinesChanged() override;

private:
    void sendNext();

    sim::kernel::Scheduler& scheduler_;
    sim::hw::SerialEnd& line_;
    std::span<const std::uint8_t> bytes_;
    std::vector<std::span<const std::uint8_t>> pieces_;
    std::size_t next_ = 0;
    bool hostRts_ = false;
    sim::kernel::CallbackTimer timer_{[this] { sendNext(); }};
};

}  // namespace talvik::fuzz
