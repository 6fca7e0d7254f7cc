#pragma once
// The com port option's commands (RFC 2217) as the serial bridge takes them from a client and
// answers them: decoding a subnegotiation's payload, and writing the server's answers and
// notifications as Telnet bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace simulator::bridges {

struct ComPortCommand {
    std::uint8_t code = 0;
    // SET-BAUDRATE's 32-bit rate, or the one-byte value of the others; 0 when there is none.
    std::uint32_t value = 0;
    // SIGNATURE's text (empty: the client asks for the server's).
    std::vector<std::uint8_t> text;
};

// The command in a com port subnegotiation's payload (after the option byte); nothing when the
// payload is malformed: no command byte, a code a client does not send (the server's codes
// included), or a value of the wrong length.
std::optional<ComPortCommand> decodeComPortCommand(std::span<const std::uint8_t> payload);

// IAC SB COM-PORT-OPTION <code + 100> <value> IAC SE, with IAC in the value doubled.
void appendComPortAnswer(std::vector<std::uint8_t>& out, std::uint8_t code,
                         std::span<const std::uint8_t> value);
void appendComPortAnswer(std::vector<std::uint8_t>& out, std::uint8_t code, std::uint8_t value);
// SET-BAUDRATE's answer: the rate as four bytes, high first.
void appendBaudRateAnswer(std::vector<std::uint8_t>& out, std::uint32_t rate);
// Data for the client, IAC doubled.
void appendTelnetData(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes);

}  // namespace simulator::bridges
