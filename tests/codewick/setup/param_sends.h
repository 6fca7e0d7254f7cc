#pragma once
// The single parameter sends on a serial line's wire trace, as parameter number and value, so a
// test can check which settings went to the engine and in which order. Only the host's
// PARAM_SEND packets of the one-byte and two-byte number layouts count; streams and every other
// packet are passed over.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "sim/hw/serial_trace.h"

namespace codewick::setup::testing {

struct ParamSend {
    std::uint16_t parameter;
    std::uint8_t value;
    bool operator==(const ParamSend&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ParamSend& send) {
    return out << std::hex << "0x" << send.parameter << "=" << static_cast<int>(send.value)
               << std::dec;
}

// The sends from packet `first` of the trace on.
inline std::vector<ParamSend> paramSends(const sim::hw::SerialTrace& trace, std::size_t first) {
    constexpr std::uint8_t kParamSend = 0xC6;
    std::vector<ParamSend> sends;
    for (std::size_t i = first; i < trace.size(); ++i) {
        const sim::hw::SerialTracePacket packet = trace.packet(i);
        const auto& bytes = packet.bytes;
        if (packet.direction != sim::hw::SerialDirection::HostToDevice || bytes.size() < 9 ||
            bytes[1] != kParamSend) {
            continue;
        }
        if (bytes[0] == 7) {
            sends.push_back({bytes[5], bytes[6]});
        } else if (bytes[0] == 8 && bytes.size() >= 10) {
            sends.push_back({static_cast<std::uint16_t>(bytes[5] << 8 | bytes[6]), bytes[7]});
        }
    }
    return sends;
}

}  // namespace codewick::setup::testing
