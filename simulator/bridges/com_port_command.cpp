/*
 * Translates between com port subnegotiations and plain values, without keeping any state.
 * Decoding looks the command byte up in a table of permitted value lengths and then reads the
 * value; the append functions write answers onto the end of the caller's buffer, with every value
 * passing through appendTelnetData for its escaping.
 */
#include "simulator/bridges/com_port_command.h"

#include <array>

#include "simulator/bridges/telnet_codes.h"

namespace simulator::bridges {

using namespace telnet;

namespace {

struct CommandShape {
    std::uint8_t code;
    std::size_t shortest;  // value bytes
    std::size_t longest;
};

// What each command a client sends carries after its code. The notifications a client sends
// are taken as asking for the state; some clients add a value byte, which means nothing.
constexpr std::array<CommandShape, 13> kShapes = {{
    {kSignature, 0, 255},
    {kSetBaudRate, 4, 4},
    {kSetDataSize, 1, 1},
    {kSetParity, 1, 1},
    {kSetStopSize, 1, 1},
    {kSetControl, 1, 1},
    {kNotifyLineState, 0, 1},
    {kNotifyModemState, 0, 1},
    {kFlowControlSuspend, 0, 0},
    {kFlowControlResume, 0, 0},
    {kSetLineStateMask, 1, 1},
    {kSetModemStateMask, 1, 1},
    {kPurgeData, 1, 1},
}};

}  // namespace

std::optional<ComPortCommand> decodeComPortCommand(std::span<const std::uint8_t> payload) {
    // The command byte is also the index into kShapes, so the rows must stay in code order from 0
    // to 12 without gaps. The server's own codes start at 100 and fail this same test.
    if (payload.empty() || payload[0] >= kShapes.size()) {
        return std::nullopt;
    }
    const CommandShape& shape = kShapes[payload[0]];
    const std::span<const std::uint8_t> value = payload.subspan(1);
    if (value.size() < shape.shortest || value.size() > shape.longest) {
        return std::nullopt;
    }
    ComPortCommand command;
    command.code = shape.code;
    if (shape.code == kSignature) {
        command.text.assign(value.begin(), value.end());
    } else if (shape.code == kSetBaudRate) {
        // High byte first: 00 00 25 80 gives 9600. The length check above guarantees that the four
        // bytes are there.
        command.value = (std::uint32_t{value[0]} << 24) | (std::uint32_t{value[1]} << 16) |
                        (std::uint32_t{value[2]} << 8) | value[3];
    } else if (shape.longest == 1 && shape.shortest == 1) {
        // Commands whose value byte is optional do not come here, so their value stays 0 even when
        // a client sent one.
        command.value = value[0];
    }
    return command;
}

void appendTelnetData(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        out.push_back(byte);
        if (byte == kIac) {
            out.push_back(kIac);
        }
    }
}

// Only the value is escaped, since a doubled IAC in the framing would no longer delimit anything.
// A rate of 9600 goes out as FF FA 2C 65 00 00 25 80 FF F0, where 65 is command 1 plus 100.
void appendComPortAnswer(std::vector<std::uint8_t>& out, std::uint8_t code,
                         std::span<const std::uint8_t> value) {
    out.insert(out.end(), {kIac, kSb, kComPort, static_cast<std::uint8_t>(code + kServerOffset)});
    appendTelnetData(out, value);
    out.insert(out.end(), {kIac, kSe});
}

void appendComPortAnswer(std::vector<std::uint8_t>& out, std::uint8_t code, std::uint8_t value) {
    appendComPortAnswer(out, code, std::span(&value, 1));
}

void appendBaudRateAnswer(std::vector<std::uint8_t>& out, std::uint32_t rate) {
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(rate >> 24),
                                  static_cast<std::uint8_t>(rate >> 16),
                                  static_cast<std::uint8_t>(rate >> 8),
                                  static_cast<std::uint8_t>(rate)};
    appendComPortAnswer(out, kSetBaudRate, bytes);
}

}  // namespace simulator::bridges
