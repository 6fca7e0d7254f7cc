/*
 * Keeps track of the data format and prefix the engine last accepted, by watching the result of
 * every send reported to it. Single settings and the entries of a stream both end in sent, which
 * ignores other parameters.
 */
#include "codewick/settings/engine_framing.h"

namespace codewick::settings {

namespace {

constexpr std::uint16_t kDataFormatParameter = 0xEB;
constexpr std::uint16_t kPrefixParameter = 0x69;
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

void EngineFraming::settingSent(std::uint16_t parameter, std::uint8_t value,
                                std::uint32_t result) {
    sent(parameter, value, result == 0);
}

void EngineFraming::streamSent(std::span<const std::uint8_t> stream, std::uint32_t result) {
    std::size_t at = 0;
    while (at + 1 < stream.size()) {
        if (extended(stream[at])) {
            // Skipped whole, so its later bytes are not mistaken for a parameter: in F0 EB 01 69
            // 02 only 69 with value 02 is reported.
            at += 3;
            continue;
        }
        sent(stream[at], stream[at + 1], result == 0);
        at += 2;
    }
}

void EngineFraming::sent(std::uint16_t parameter, std::uint8_t value, bool succeeded) {
    if (parameter == kDataFormatParameter) {
        // A failure raises the doubt but leaves dataFormat_ at the last accepted value.
        inDoubt_ = !succeeded;
        if (succeeded) {
            formatKnown_ = true;
            dataFormat_ = value;
        }
    } else if (parameter == kPrefixParameter && succeeded) {
        prefixKnown_ = true;
        prefix_ = value;
    }
}

}  // namespace codewick::settings
