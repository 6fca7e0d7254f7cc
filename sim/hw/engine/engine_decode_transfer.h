#pragma once
// A decoded barcode on its way to the host: its data framed by the engine's parameters, cut
// into OP_DECODE_REPORT messages of at most a chosen number of data bytes. Every message but
// the last carries STAT_MORE; each is sent again until the host takes it or the resends run
// out. All storage is fixed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "sim/hw/engine/engine_formatter.h"
#include "sim/hw/engine/engine_frame.h"
#include "sim/hw/engine/engine_parameters.h"

namespace sim::hw {

// The longest barcode the engine decodes.
inline constexpr std::size_t kMaxBarcodeData = 8192;

class EngineDecodeTransfer {
public:
    // Frames `data` (at most kMaxBarcodeData bytes; longer data is cut) and begins with its
    // first packet. `maxPieceData` is clamped to 1 ... kMaxDecodePieceData.
    void start(std::uint8_t codeType, std::span<const std::uint8_t> data,
               const EngineParameters& parameters, std::size_t maxPieceData);
    bool active() const { return active_; }
    // The current packet; only while active.
    std::size_t buildPacket(EngineMessage& out) const;
    // The host took the current packet. False when that was the last: the transfer is over.
    bool advance();
    // Why the current packet goes again: the host rejected it, or let it go unanswered.
    enum class Resend : std::uint8_t { Rejected, Unanswered };
    // The current packet is to go again. False when it already went again `maxResends` times
    // for the same cause: the transfer is over. The causes count apart: the copies sent while
    // the host was not reading (it reads its input only when it is ready, and empties it
    // before each of its own sends) say nothing of whether it can take the packet once it
    // reads, and a rejection asks for the packet again whatever went before it.
    bool resend(Resend cause, std::uint32_t maxResends);
    void clear() { active_ = false; }
    // The framed data of the last transfer started, also after it is over.
    std::span<const std::uint8_t> framed() const { return {framed_.data(), length_}; }

private:
    std::size_t pieceSize() const;

    std::array<std::uint8_t, kMaxBarcodeData + kMaxFraming> framed_{};
    std::size_t length_ = 0;
    std::size_t offset_ = 0;
    std::size_t maxPiece_ = 1;
    std::uint8_t codeType_ = 0;
    std::uint32_t rejectedResends_ = 0;
    std::uint32_t unansweredResends_ = 0;
    bool active_ = false;
};

}  // namespace sim::hw
