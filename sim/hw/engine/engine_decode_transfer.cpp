/*
 * Carries one barcode through a send-and-answer cycle. start() frames the data into a fixed
 * buffer, buildPacket() writes the piece at the current offset without moving it, and then either
 * advance() steps past that piece or resend() leaves it in place to be built again.
 */
#include "sim/hw/engine/engine_decode_transfer.h"

#include <algorithm>

#include "sim/hw/engine/engine_opcodes.h"
#include "sim/hw/engine/engine_options.h"

namespace sim::hw {

void EngineDecodeTransfer::start(std::uint8_t codeType, std::span<const std::uint8_t> data,
                                 const EngineParameters& parameters, std::size_t maxPieceData) {
    // Cutting the data first guarantees that the formatter's size check passes, as framed_ has
    // room for the longest barcode plus framing.
    length_ =
        formatDecodeData(parameters, data.first(std::min(data.size(), kMaxBarcodeData)), framed_);
    offset_ = 0;
    maxPiece_ = std::clamp<std::size_t>(maxPieceData, 1, kMaxDecodePieceData);
    codeType_ = codeType;
    rejectedResends_ = 0;
    unansweredResends_ = 0;
    active_ = true;
}

std::size_t EngineDecodeTransfer::pieceSize() const {
    return std::min(maxPiece_, length_ - offset_);
}

std::size_t EngineDecodeTransfer::buildPacket(EngineMessage& out) const {
    const std::size_t size = pieceSize();
    // With 600 framed bytes and pieces of 250, the messages carry 250, 250 and 100 bytes, the
    // first two with STAT_MORE.
    const bool more = offset_ + size < length_;
    const std::uint8_t codeType[] = {codeType_};
    return writeMessage(out,
                        {.opcode = OP_DECODE_REPORT, .status = more ? STAT_MORE : std::uint8_t{0}},
                        codeType, std::span<const std::uint8_t>(framed_).subspan(offset_, size));
}

bool EngineDecodeTransfer::advance() {
    offset_ += pieceSize();
    rejectedResends_ = 0;
    unansweredResends_ = 0;
    active_ = offset_ < length_;
    return active_;
}

bool EngineDecodeTransfer::resend(Resend cause, std::uint32_t maxResends) {
    std::uint32_t& resends = cause == Resend::Rejected ? rejectedResends_ : unansweredResends_;
    // Tested before counting: with maxResends 2, the third call for one cause ends the transfer.
    active_ = resends < maxResends;
    ++resends;
    return active_;
}

}  // namespace sim::hw
