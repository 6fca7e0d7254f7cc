/*
 * Cuts the given bytes into pieces once, then sends them one at a time. After start(), each fall
 * of the host's RTS arms a timer whose callback sends the next piece, until none is left. The
 * pieces are views, so the caller's bytes must outlive this object.
 */
#include "fuzz/support/scripted_engine.h"

#include <array>

#include "sim/hw/engine/engine_frame.h"

namespace talvik::fuzz {

namespace {
constexpr sim::kernel::Micros kAnswerDelay = sim::kernel::millis(1);
}  // namespace

ScriptedEngine::ScriptedEngine(sim::kernel::Scheduler& scheduler, sim::hw::SerialEnd& line,
                               std::span<const std::uint8_t> bytes)
    : scheduler_(scheduler), line_(line), bytes_(bytes) {
    using sim::hw::kMsgCheckSize;
    using sim::hw::kMsgMinLength;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t length = bytes[at];
        if (length < kMsgMinLength || bytes.size() - at < length + kMsgCheckSize) {
            break;
        }
        pieces_.push_back(bytes.subspan(at, length + kMsgCheckSize));
        at += length + kMsgCheckSize;
    }
    if (at < bytes.size()) {
        // With 4 as first byte and 7 bytes in all, the pieces hold 6 and 1.
        pieces_.push_back(bytes.subspan(at));
    }
    line_.setRts(true);
    line_.setListener(this);
}

ScriptedEngine::~ScriptedEngine() {
    // The timer's callback uses this object, so it must not fire afterwards.
    scheduler_.disarm(timer_);
    line_.setListener(nullptr);
}

void ScriptedEngine::start() {
    sendNext();
}

void ScriptedEngine::sendNext() {
    if (next_ < pieces_.size()) {
        line_.send(pieces_[next_++]);
    }
}

void ScriptedEngine::bytesArrived() {
    std::array<std::uint8_t, 64> sink;
    while (line_.receive(sink) != 0) {
    }
}

void ScriptedEngine::modemLinesChanged() {
    const bool rts = line_.cts();
    // Only a fall counts, so a repeated low level sends nothing.
    if (hostRts_ && !rts) {
        scheduler_.arm(timer_, scheduler_.now() + kAnswerDelay);
    }
    hostRts_ = rts;
}

}  // namespace talvik::fuzz
