#pragma once
// Splits what a Telnet client sends into data bytes, option negotiations, other commands and
// subnegotiations, across reads. IAC IAC is a data byte 255. With the client's side not in
// binary mode, the NUL a Telnet sender puts after a lone CR is dropped.
//
// A subnegotiation must end in IAC SE and hold at most kMostSubnegotiation bytes (its option
// included); one that is longer, empty, or holds an IAC followed by anything but IAC or SE is
// malformed, and the reader takes nothing more once it has said so.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace simulator::bridges {

class TelnetEvents {
public:
    virtual ~TelnetEvents() = default;
    virtual void data(std::span<const std::uint8_t> bytes) = 0;
    // WILL, WONT, DO or DONT with its option.
    virtual void negotiation(std::uint8_t command, std::uint8_t option) = 0;
    // The option and what follows it up to IAC SE, IAC IAC made 255. False when the listener
    // finds it malformed: the reader then stops as for a malformed frame.
    virtual bool subnegotiation(std::uint8_t option, std::span<const std::uint8_t> payload) = 0;
};

class TelnetReader {
public:
    static constexpr std::size_t kMostSubnegotiation = 260;

    explicit TelnetReader(TelnetEvents& events) : events_(events) {}

    // False once the input is malformed (and for every call after that).
    bool feed(std::span<const std::uint8_t> bytes);
    // A command or subnegotiation is begun and not yet whole.
    bool midFrame() const { return state_ != State::Data; }
    void setBinary(bool binary) { binary_ = binary; }

private:
    enum class State { Data, Iac, Negotiation, Subnegotiation, SubnegotiationIac, Broken };

    void flushData();

    TelnetEvents& events_;
    State state_ = State::Data;
    std::uint8_t command_ = 0;
    bool binary_ = false;
    bool pendingCr_ = false;
    std::vector<std::uint8_t> data_;
    std::vector<std::uint8_t> subnegotiation_;
};

}  // namespace simulator::bridges
