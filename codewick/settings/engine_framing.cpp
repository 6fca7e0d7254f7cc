#include "codewick/settings/engine_framing.h"

namespace codewick::settings {

namespace {

constexpr std::uint16_t kDataFormatParameter = 0xEB;
// The first byte of an extended (three-byte) stream entry.
constexpr std::uint8_t kExtendedPrefixes[] = {0xF0, 0xF1};

bool extended(std::uint8_t first) {
    for (const std::uint8_t prefix : kExtendedPrefixes) {
        if (first == prefix) {
            return true;
        }
    }
    return false;
}

}  // namespace

void EngineFraming::settingSent(std::uint16_t parameter, std::uint32_t result) {
    if (parameter == kDataFormatParameter) {
        inDoubt_ = result != 0;
    }
}

void EngineFraming::streamSent(std::span<const std::uint8_t> stream, std::uint32_t result) {
    std::size_t at = 0;
    while (at + 1 < stream.size()) {
        if (extended(stream[at])) {
            at += 3;
            continue;
        }
        if (stream[at] == kDataFormatParameter) {
            inDoubt_ = result != 0;
        }
        at += 2;
    }
}

}  // namespace codewick::settings
