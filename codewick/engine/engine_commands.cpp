/*
 * Turns parameter changes, aiming and the revision query into packets and sends them through the
 * link's SendPacket_3. The parameter methods fill a buffer the link owns, so a call overwrites the
 * previous packet of that layout, and sendParamPacket then runs the exchange. Only the revision
 * query also reads a packet back.
 */
#include "codewick/engine/engine_commands.h"

#include <algorithm>

#include "codewick/engine/fixed_packets.h"
#include "codewick/engine/param_packets.h"
#include "platform/debug.h"

namespace codewick::engine {

namespace {

constexpr std::uint32_t kAimPauseMs = 50;
// Applies to each of ReadScanner's two tries for the length byte, so a silent engine can hold the
// caller about two seconds.
constexpr std::uint32_t kRevisionTimeoutMs = 1000;

}  // namespace

LinkError EngineCommands::sendParamPacket(std::span<const std::uint8_t> packet,
                                          const char16_t* failure) {
    link_.PurgeInput();
    const LinkError result = link_.SendPacket_3(packet, true);
    // SendPacket_3 skips its closing purge when the handshake or the reply read fails; this one
    // covers those exits.
    link_.PurgeInput();
    if (result != LinkError::Ok) {
        platform::debugPrintf(system_.debug(), failure, code(result));
    }
    return result;
}

LinkError EngineCommands::SendParam_3(std::uint8_t number, std::uint8_t value) {
    OneByteParamPacket& packet = link_.oneByteParam();
    fillOneByteParam(packet, number, value);
    return sendParamPacket(packet.bytes, u"ERROR: SendParam_3 error code %u\r\n");
}

LinkError EngineCommands::SendParam_6(std::uint8_t high, std::uint8_t low, std::uint8_t value) {
    link_.setLastLinkError(LinkError::Ok);
    TwoByteParamPacket& packet = link_.twoByteParam();
    fillTwoByteParam(packet, high, low, value);
    return sendParamPacket(packet.bytes, u"ERROR: SendParam_6 error code %u\r\n");
}

LinkError EngineCommands::SendParamStream(std::span<const std::uint8_t> stream) {
    StreamParamPacket& packet = link_.streamParam();
    if (fillParamStream(packet, stream) != 0) {
        // Longer than one packet can carry: nothing goes out.
        link_.setLastLinkError(LinkError::NoAck);
        platform::debugPrintf(system_.debug(), u"ERROR: SendParamStream error code %u\r\n",
                              code(LinkError::NoAck));
        return LinkError::NoAck;
    }
    // SendPacket_3 writes its whole span, so the buffer is cut to the bytes this stream fills.
    return sendParamPacket(std::span(packet.bytes).first(packetLineSize(packet.bytes)),
                           u"ERROR: SendParamStream error code %u\r\n");
}

LinkError EngineCommands::aim(std::span<const std::uint8_t> packet) {
    const LinkError result = link_.SendPacket_3(packet, true);
    link_.setLastLinkError(result);
    system_.kernel().sleep(kAimPauseMs);
    return result;
}

LinkError EngineCommands::AimOn() {
    return aim(packets::AIM_ON);
}

LinkError EngineCommands::AimOff() {
    return aim(packets::AIM_OFF);
}

void EngineCommands::RequestRevision() {
    engineRevision_.fill(u'\0');
    revisionReply_.fill(0);
    // The answer is the revision packet itself; waiting for CMD_ACK would consume it as a wrong
    // reply and send the request again.
    link_.SendPacket_3(packets::REQUEST_REVISION, false);
    std::uint32_t count = 0;
    if (link_.ReadScanner(revisionReply_, count, kRevisionTimeoutMs) != LinkError::Ok ||
        PacketChecksum(revisionReply_.data(), true) != 0) {
        return;
    }
    const std::span<const std::uint8_t> text = revisionText(revisionReply_);
    // Stops at 255 so the last zero from the fill stays as terminator; 10 bytes of text leave
    // index 10 zero.
    const std::size_t n = std::min(text.size(), kRevisionCapacity - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), engineRevision_.begin());
}

}  // namespace codewick::engine
