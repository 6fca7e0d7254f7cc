/*
 * Turns the send-format bits into flags and writes prefix, data and suffixes in that fixed order,
 * reading parameter values as they are in effect at the call.
 */
#include "sim/hw/engine/engine_formatter.h"

#include <algorithm>

namespace sim::hw {
namespace {

constexpr std::uint8_t kSuffix1Bit = 0x01;
constexpr std::uint8_t kSuffix2Bit = 0x02;
constexpr std::uint8_t kPrefixBit = 0x04;

}  // namespace

DataFraming framingFor(std::uint8_t sendFormat) {
    return {.prefix = (sendFormat & kPrefixBit) != 0,
            .suffix1 = (sendFormat & kSuffix1Bit) != 0,
            .suffix2 = (sendFormat & kSuffix2Bit) != 0};
}

std::size_t formatDecodeData(const EngineParameters& parameters, std::span<const std::uint8_t> data,
                             std::span<std::uint8_t> out) {
    // Asks for room for all three framing characters, even when the format adds fewer.
    if (out.size() < data.size() + kMaxFraming) {
        return 0;
    }
    const DataFraming framing = framingFor(parameters.inEffect(PRM_SEND_FORMAT));
    std::size_t at = 0;
    if (framing.prefix) {
        out[at++] = parameters.inEffect(PRM_PREFIX_CHAR);
    }
    std::copy(data.begin(), data.end(), out.subspan(at).begin());
    at += data.size();
    if (framing.suffix1) {
        out[at++] = parameters.inEffect(PRM_SUFFIX1_CHAR);
    }
    if (framing.suffix2) {
        out[at++] = parameters.inEffect(PRM_SUFFIX2_CHAR);
    }
    // For 10 data bytes and send format 5 (prefix and suffix 1), this is 12.
    return at;
}

}  // namespace sim::hw
