#include "codewick/scanning/decode_reader.h"

#include "codewick/engine/fixed_packets.h"
#include "platform/debug.h"

namespace codewick::scanning {

namespace {

using engine::LinkError;

// Rejections that end a scan.
constexpr int kMaxRejections = 2;
// Data formats from this one on put the prefix character before the data.
constexpr std::uint8_t kFirstPrefixFormat = 4;
constexpr std::uint8_t kNoReadMessage[] = {'N', 'R'};

bool holdsNoRead(std::span<const std::uint8_t> data, std::size_t at) {
    return data.size() >= at + 2 && data[at] == kNoReadMessage[0] &&
           data[at + 1] == kNoReadMessage[1];
}

}  // namespace

LinkError DecodeReader::ReadDecodeResult(std::uint32_t timeoutMs, DecodedResult& result) {
    result.clear();
    int rejections = 0;
    bool firstPiece = true;
    for (;;) {
        std::uint32_t count = 0;
        const LinkError read = link_.ReadScanner(packet_, count, timeoutMs);
        if (read != LinkError::Ok) {
            return finish(read);
        }
        if (engine::PacketChecksum(packet_.data(), true) != 0) {
            link_.SendPacket_3(engine::packets::CMD_NAK, false);
            if (++rejections == kMaxRejections) {
                return finish(LinkError::BadChecksum);
            }
            continue;
        }
        const auto packet = std::span<const std::uint8_t>(packet_).first(count);
        result.setCodeType(engine::decodeCodeType(packet));
        if (engine::packetOpcode(packet) != engine::DECODE_DATA) {
            link_.SendPacket_3(engine::packets::CMD_NAK, false);
            if (++rejections == kMaxRejections) {
                return finish(LinkError::UnexpectedPacket);
            }
            continue;
        }
        link_.SendPacket_3(engine::packets::CMD_ACK, false);
        // The engine sends its no-read message as a scan's only packet; a later piece of a long
        // barcode that happens to begin with the same two bytes is data, not a no-read.
        const LinkError provisional = firstPiece ? IsNoRead(packet) : LinkError::Ok;
        firstPiece = false;
        const bool wasCut = result.truncated();
        result.append(engine::decodeData(packet));
        if (result.truncated() && !wasCut) {
            platform::debugPrintf(system_.debug(), u"ReadDecodeResult: data cut to %u bytes\r\n",
                                  static_cast<std::uint32_t>(result.length()));
        }
        if (!engine::decodeDataContinues(packet)) {
            return finish(provisional);
        }
    }
}

LinkError DecodeReader::IsNoRead(std::span<const std::uint8_t> packet) {
    const auto data = engine::decodeData(packet);
    const bool prefixFirst = record_[settings::dataFormat] >= kFirstPrefixFormat;
    bool noRead = holdsNoRead(data, prefixFirst ? 1 : 0);
    if (!noRead && framing_ != nullptr && engineMayFrameOtherwise(prefixFirst)) {
        // Without a prefix in the record the message is looked for behind a prefix character
        // the engine may put first: the record's, or the one the engine last took.
        noRead = prefixFirst ? holdsNoRead(data, 0)
                             : holdsNoRead(data, 1) &&
                                   (data[0] == record_[settings::prefix] ||
                                    (framing_->prefixKnown() && data[0] == framing_->prefix()));
    }
    const LinkError code = noRead ? LinkError::NoRead : LinkError::Ok;
    link_.setLastLinkError(code);
    return code;
}

bool DecodeReader::engineMayFrameOtherwise(bool recordPrefixFirst) const {
    // After a failed send of the format the engine may hold either one; while a loaded profile
    // is on its way it holds the format it last took.
    return framing_->inDoubt() ||
           (framing_->formatKnown() &&
            (framing_->dataFormat() >= kFirstPrefixFormat) != recordPrefixFirst);
}

LinkError DecodeReader::finish(LinkError code) {
    link_.setLastLinkError(code);
    return code;
}

}  // namespace codewick::scanning
