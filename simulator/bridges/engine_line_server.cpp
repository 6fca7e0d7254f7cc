/*
 * Runs the Telnet side of a client's connection and turns it into work for the engine line.
 * Received bytes go through the Telnet reader, which calls back with data, negotiation or a
 * subnegotiation. Negotiation is answered straight to the channel, while data and com port
 * commands are posted to the scheduler. The constructor posts attach and the destructor posts
 * detach, with the client's work between them.
 */
#include "simulator/bridges/engine_line_server.h"

#include <functional>
#include <string_view>

#include "simulator/bridges/com_port_command.h"
#include "simulator/bridges/telnet_codes.h"
#include "simulator/bridges/telnet_options.h"
#include "simulator/bridges/telnet_reader.h"

namespace simulator::bridges {

namespace {

class EngineLineSession final : public BridgeSession, private TelnetEvents {
public:
    EngineLineSession(sim::kernel::Scheduler& scheduler, EngineLineBridge& line,
                      std::shared_ptr<ClientChannel> channel)
        : scheduler_(scheduler), line_(line), channel_(std::move(channel)) {
        // Each posted task shares ownership of the channel, so the pointer the line compares stays
        // valid even after the session has gone.
        post([channel = channel_](EngineLineBridge& l) { l.attach(channel); });
        std::vector<std::uint8_t> opening;
        options_.appendOpening(opening);
        channel_->push(opening);
    }
    ~EngineLineSession() override {
        post([channel = channel_](EngineLineBridge& l) { l.detach(channel.get()); });
    }

    bool received(std::span<const std::uint8_t> bytes) override { return reader_.feed(bytes); }
    bool midFrame() const override { return reader_.midFrame(); }

private:
    // The work reaches the line in the order the client sent it.
    void post(std::function<void(EngineLineBridge&)> work) {
        // Captures the line and not the session, because the task may run after the session is
        // destroyed.
        scheduler_.post([&line = line_, work = std::move(work)] { work(line); });
    }

    void data(std::span<const std::uint8_t> bytes) override {
        // Counted before the post, so the line cannot credit these bytes before they are counted.
        channel_->workHanded(bytes.size());
        // The span is only a view of the received bytes, so the task carries its own copy.
        post([channel = channel_, bytes = std::vector<std::uint8_t>(bytes.begin(), bytes.end())](
                 EngineLineBridge& l) mutable { l.toLine(channel.get(), std::move(bytes)); });
    }

    void negotiation(std::uint8_t command, std::uint8_t option) override {
        const bool agreedBefore = options_.comPortAgreed();
        std::vector<std::uint8_t> answer;
        options_.take(command, option, answer);
        if (!answer.empty()) {
            channel_->push(answer);
        }
        reader_.setBinary(options_.clientBinary());
        // Posted just on the step from not agreed to agreed, so repeating the negotiation brings
        // no further modem report.
        if (!agreedBefore && options_.comPortAgreed()) {
            post([channel = channel_](EngineLineBridge& l) { l.optionAgreed(channel.get()); });
        }
    }

    bool subnegotiation(std::uint8_t option, std::span<const std::uint8_t> payload) override {
        if (option != telnet::kComPort) {
            return true;  // another option's business, and none we took
        }
        auto command = decodeComPortCommand(payload);
        // An undecodable com port payload is a failure, unlike other options' payloads, which are
        // passed over.
        if (!command) {
            return false;
        }
        post([channel = channel_, command = std::move(*command)](EngineLineBridge& l) {
            l.command(channel.get(), command);
        });
        return true;
    }

    sim::kernel::Scheduler& scheduler_;
    EngineLineBridge& line_;
    std::shared_ptr<ClientChannel> channel_;
    TelnetOptions options_;
    TelnetReader reader_{*this};
};

}  // namespace

std::unique_ptr<BridgeSession> EngineLineProtocol::open(std::shared_ptr<ClientChannel> channel) {
    return std::make_unique<EngineLineSession>(scheduler_, line_, std::move(channel));
}

std::vector<std::uint8_t> EngineLineProtocol::busyNotice() const {
    // Plain ASCII has no 0xFF byte, so the text needs no Telnet escaping.
    constexpr std::string_view text =
        "talvik-sim: the engine line is held by another client; try again once it has left\r\n";
    return {text.begin(), text.end()};
}

}  // namespace simulator::bridges
