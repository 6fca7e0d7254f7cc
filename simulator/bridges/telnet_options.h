#pragma once
// The server's side of Telnet option negotiation (RFC 854, 855) for the serial bridge: the
// options it takes either way (binary, suppress go-ahead, com port), those it refuses, and the
// rule that a request for the state an option is already in is never answered, so the two
// sides cannot loop.
#include <array>
#include <cstdint>
#include <vector>

namespace simulator::bridges {

class TelnetOptions {
public:
    // What the server asks for at the start: DO COM-PORT, both ways binary, no go-ahead.
    void appendOpening(std::vector<std::uint8_t>& out);
    // The answer to a client's WILL, WONT, DO or DONT (perhaps none).
    void take(std::uint8_t command, std::uint8_t option, std::vector<std::uint8_t>& out);

    // The client sends in binary (its WILL BINARY taken).
    bool clientBinary() const;
    // The client has agreed to send com port commands.
    bool comPortAgreed() const;

private:
    struct Side {
        bool enabled = false;
        bool requested = false;  // we asked and wait for the answer
    };
    struct Option {
        std::uint8_t code;
        Side client;  // the client doing it (its WILL, our DO)
        Side server;  // the server doing it (our WILL, its DO)
    };

    Option* find(std::uint8_t option);
    const Option* find(std::uint8_t option) const;

    std::array<Option, 3> options_ = {{{0, {}, {}}, {3, {}, {}}, {44, {}, {}}}};
};

}  // namespace simulator::bridges
