#pragma once
// The parameters the handheld sent the engine, read off the wire trace: every parameter packet
// (opcode 0xC6) from the handheld, split into its parameter numbers and values, with the
// extended numbers (prefix byte 0xF0 or 0xF1) put together again.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "sim/hw/serial/serial_trace.h"

namespace codewick::setup::testing {

struct ParameterSend {
    std::uint16_t parameter;
    std::uint8_t value;
    friend bool operator==(const ParameterSend&, const ParameterSend&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ParameterSend& send) {
        return out << std::hex << "0x" << send.parameter << "=" << std::dec
                   << static_cast<int>(send.value);
    }
};
using ParameterSends = std::vector<ParameterSend>;

using PacketData = std::vector<std::uint8_t>;

// The parameter data of each parameter packet from packet `from` onwards, one entry a packet,
// so a test can see what went together in one stream.
inline std::vector<PacketData> parameterPackets(const sim::hw::SerialTrace& trace,
                                                std::size_t from) {
    constexpr std::uint8_t kParamSend = 0xC6;
    constexpr std::size_t kFirstParameter = 5;  // after length, opcode, source, status, beep
    std::vector<PacketData> packets;
    for (std::size_t i = from; i < trace.size(); ++i) {
        const sim::hw::SerialTracePacket packet = trace.packet(i);
        const auto& bytes = packet.bytes;
        if (packet.direction != sim::hw::SerialDirection::HostToDevice ||
            bytes.size() <= kFirstParameter || bytes[1] != kParamSend) {
            continue;
        }
        const std::size_t end = bytes[0] < bytes.size() ? bytes[0] : bytes.size();
        packets.emplace_back(bytes.begin() + kFirstParameter,
                             bytes.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return packets;
}

// The sends of packets `from` onwards.
inline ParameterSends parameterSends(const sim::hw::SerialTrace& trace, std::size_t from) {
    ParameterSends sends;
    for (const PacketData& bytes : parameterPackets(trace, from)) {
        const std::size_t end = bytes.size();
        for (std::size_t at = 0; at + 1 < end;) {
            if ((bytes[at] == 0xF0 || bytes[at] == 0xF1) && at + 2 < end) {
                sends.push_back(
                    {static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]), bytes[at + 2]});
                at += 3;
            } else {
                sends.push_back({bytes[at], bytes[at + 1]});
                at += 2;
            }
        }
    }
    return sends;
}

}  // namespace codewick::setup::testing
