/*
 * Turns a client's bytes into requests for the simulation's side and builds the replies and
 * goodbyes that go back. The assembler cuts what received is given into frames, and takeFrames
 * handles them while the channel takes input; frames left in the buffer wait for resume. A
 * matching hello must come before any request. False from received or resume means the client
 * broke the protocol and the caller must close.
 */
#include "simulator/bridges/framed_session.h"

#include <cstring>

namespace simulator::bridges {

using wire::Kind;

FramedSession::FramedSession(FramedSessionRules rules, std::shared_ptr<ClientChannel> channel,
                             FramedHandler& handler)
    : rules_(rules), channel_(std::move(channel)), handler_(handler), frames_(rules.mostFrame) {
    // Queued before the handler learns of the channel, so nothing the handler pushes can go out
    // ahead of the hello.
    channel_->push(helloFrame(rules_.name));
    handler_.opened(channel_);
}

FramedSession::~FramedSession() {
    handler_.closed(channel_);
}

bool FramedSession::received(std::span<const std::uint8_t> bytes) {
    frames_.feed(bytes);
    return takeFrames();
}

bool FramedSession::takeFrames() {
    while (!closing_ && channel_->acceptsInput()) {
        FrameHeader header;
        std::span<const std::uint8_t> body;
        switch (frames_.next(header, body)) {
            case FrameAssembler::Next::Incomplete:
                return true;
            case FrameAssembler::Next::Malformed:
                return false;
            case FrameAssembler::Next::Frame:
                break;
        }
        if (!helloTaken_) {
            if (header.kind != Kind::kHello || !takeHello(body)) {
                // True for a mismatched hello, because takeHello has already queued a goodbye and
                // asked for the close; false would make the server add a second one.
                return header.kind == Kind::kHello;  // a wrong hello has had its goodbye
            }
            continue;
        }
        if (header.kind == Kind::kGoodbye) {
            closing_ = true;  // the client is leaving: answer nothing more
            channel_->closeAfterOutput("the client said goodbye");
            return true;
        }
        if (header.kind != Kind::kRequest) {
            return false;
        }
        // Counted before the handler runs, since the matching workDone may come from another
        // thread at once.
        channel_->workHanded(1);
        // The arguments are copied because body is valid only until the next call to frames_.next.
        handler_.request(channel_, header.operation, header.sequence,
                         std::vector<std::uint8_t>(body.begin(), body.end()));
    }
    return true;
}

bool FramedSession::takeHello(std::span<const std::uint8_t> body) {
    FrameReader reader(body);
    std::uint16_t version = 0;
    std::uint8_t length = 0;
    std::vector<std::uint8_t> name;
    // Two version bytes, a length byte, then the name: a 13-letter name needs a body of exactly 16
    // bytes, so cut-off names and trailing bytes both fail.
    if (reader.u16(version) && reader.u8(length) && body.size() == 3u + length) {
        name.assign(body.begin() + 3, body.end());
        if (version == wire::kVersion && name.size() == std::strlen(rules_.name) &&
            std::memcmp(name.data(), rules_.name, name.size()) == 0) {
            helloTaken_ = true;
            return true;
        }
    }
    closing_ = true;
    channel_->push(goodbyeFrame(
        wire::Goodbye::kWrongProtocol,
        std::string("this is ") + rules_.name + " version " + std::to_string(wire::kVersion)));
    channel_->closeAfterOutput("the client's hello named another protocol");
    return false;
}

FrameWriter replyFrame(std::uint16_t operation, std::uint32_t sequence, std::uint32_t result,
                       std::uint32_t lastError) {
    FrameWriter writer(Kind::kReply, operation, sequence);
    // Status, result, last error: kReplyResultOffset and kReplyLastErrorOffset depend on this
    // order and on the four-byte widths.
    writer.u32(static_cast<std::uint32_t>(wire::ReplyStatus::kDone)).u32(result).u32(lastError);
    return writer;
}

std::vector<std::uint8_t> unknownOperationFrame(std::uint16_t operation, std::uint32_t sequence) {
    FrameWriter writer(Kind::kReply, operation, sequence);
    writer.u32(static_cast<std::uint32_t>(wire::ReplyStatus::kUnknownOperation)).u32(0).u32(0);
    return writer.frame();
}

void closeForMalformedArguments(ClientChannel& channel) {
    channel.push(
        goodbyeFrame(wire::Goodbye::kMalformed, "the arguments of the request do not parse"));
    channel.closeAfterOutput("a request's arguments did not parse");
}

std::vector<std::uint8_t> framedGoodbye(CloseReason reason) {
    switch (reason) {
        case CloseReason::Malformed:
            return goodbyeFrame(wire::Goodbye::kMalformed, closeReasonText(reason));
        case CloseReason::Idle:
            return goodbyeFrame(wire::Goodbye::kIdle, closeReasonText(reason));
        case CloseReason::FrameStalled:
            return goodbyeFrame(wire::Goodbye::kStalled, closeReasonText(reason));
        case CloseReason::Stopping:
            return goodbyeFrame(wire::Goodbye::kStopping, closeReasonText(reason));
        // No goodbye here: a departed client cannot read one, and whoever requested the close has
        // queued what it wanted to say.
        case CloseReason::ClientLeft:
        case CloseReason::Requested:
            break;
    }
    return {};
}

}  // namespace simulator::bridges
