#include "sim/hw/engine/engine_formatter.h"

#include <algorithm>

namespace sim::hw {
namespace {

constexpr std::uint8_t kSuffix1Bit = 0x01;
constexpr std::uint8_t kSuffix2Bit = 0x02;
constexpr std::uint8_t kPrefixFrom = 0x04;

}  // namespace

DataFraming framingFor(std::uint8_t dataFormat) {
    return {.prefix = dataFormat >= kPrefixFrom,
            .suffix1 = (dataFormat & kSuffix1Bit) != 0,
            .suffix2 = (dataFormat & kSuffix2Bit) != 0};
}

std::size_t formatDecodeData(const EngineParameters& parameters, std::span<const std::uint8_t> data,
                             std::span<std::uint8_t> out) {
    if (out.size() < data.size() + kMaxFraming) {
        return 0;
    }
    const DataFraming framing = framingFor(parameters.get(kDataFormatParameter));
    std::size_t at = 0;
    if (framing.prefix) {
        out[at++] = parameters.get(kPrefixParameter);
    }
    std::copy(data.begin(), data.end(), out.subspan(at).begin());
    at += data.size();
    if (framing.suffix1) {
        out[at++] = parameters.get(kSuffix1Parameter);
    }
    if (framing.suffix2) {
        out[at++] = parameters.get(kSuffix2Parameter);
    }
    return at;
}

}  // namespace sim::hw
