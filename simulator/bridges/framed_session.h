#pragma once
// A client's session of one of the framed protocols (bridge_protocol.h), on the server's I/O
// thread: it says hello, checks the client's, cuts the client's bytes into frames within the
// protocol's bound, and hands each request to the simulation's side one at a time (the next
// only once the last is answered). Anything against the rules closes the connection before a
// byte of it reaches the simulation.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "simulator/bridges/bridge_session.h"
#include "simulator/bridges/frame_codec.h"

namespace simulator::bridges {

// The simulation's side of a framed protocol. Called from the I/O thread; implementations post
// to the simulation. The reply to each request goes out through the channel (replyFrame below)
// and is followed by channel.workDone(1).
class FramedHandler {
public:
    virtual ~FramedHandler() = default;
    virtual void opened(std::shared_ptr<ClientChannel> channel) = 0;
    virtual void request(const std::shared_ptr<ClientChannel>& channel, std::uint16_t operation,
                         std::uint32_t sequence, std::vector<std::uint8_t> arguments) = 0;
    virtual void closed(const std::shared_ptr<ClientChannel>& channel) = 0;
};

struct FramedSessionRules {
    const char* name;  // the protocol's name in the hellos
    std::uint32_t mostFrame;
};

class FramedSession final : public BridgeSession {
public:
    FramedSession(FramedSessionRules rules, std::shared_ptr<ClientChannel> channel,
                  FramedHandler& handler);
    ~FramedSession() override;

    bool received(std::span<const std::uint8_t> bytes) override;
    bool midFrame() const override { return frames_.holdsBytes(); }
    bool resume() override { return takeFrames(); }

private:
    bool takeFrames();
    bool takeHello(std::span<const std::uint8_t> body);

    FramedSessionRules rules_;
    std::shared_ptr<ClientChannel> channel_;
    FramedHandler& handler_;
    FrameAssembler frames_;
    bool helloTaken_ = false;
    bool closing_ = false;
};

// The frames the server sends (the hello and the goodbye: frame_codec.h).
// A reply with status kDone whose outputs the caller appends; its result and last error can be
// set later at these offsets.
inline constexpr std::size_t kReplyResultOffset = 4 + wire::kHeaderBytes + 4;
inline constexpr std::size_t kReplyLastErrorOffset = kReplyResultOffset + 4;
FrameWriter replyFrame(std::uint16_t operation, std::uint32_t sequence, std::uint32_t result,
                       std::uint32_t lastError);
std::vector<std::uint8_t> unknownOperationFrame(std::uint16_t operation, std::uint32_t sequence);

// A request whose arguments do not parse: its goodbye goes out, then the connection closes.
void closeForMalformedArguments(ClientChannel& channel);

// The goodbye a server sends when it closes for `reason`.
std::vector<std::uint8_t> framedGoodbye(CloseReason reason);

}  // namespace simulator::bridges
