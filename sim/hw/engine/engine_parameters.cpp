#include "sim/hw/engine/engine_parameters.h"

#include <algorithm>
#include <iterator>

namespace sim::hw {
namespace {

constexpr std::uint8_t kPrefixF0 = 0xF0;
constexpr std::uint8_t kPrefixF1 = 0xF1;
constexpr std::size_t kNoSlot = ~std::size_t{0};
constexpr std::size_t kShortEntrySize = 2;
constexpr std::size_t kExtendedEntrySize = 3;

// The size of the stream entry starting at `at`, or 0 when the stream ends inside it.
std::size_t entrySize(std::span<const std::uint8_t> stream, std::size_t at) {
    const bool extended = stream[at] == kPrefixF0 || stream[at] == kPrefixF1;
    const std::size_t size = extended ? kExtendedEntrySize : kShortEntrySize;
    return stream.size() - at >= size ? size : 0;
}

// Factory values: the decoding options the handheld's settings record carries, within the
// ranges its pages offer, and the power-on rate. Common retail symbologies are on, the rest
// off; framing is the bare data.
// clang-format off
constexpr ParameterValue kDefaults[] = {
    {0x00, 1},     // Code 39
    {0x01, 1},     // UPC-A
    {0x02, 1},     // UPC-E
    {0x03, 1},     // EAN-13
    {0x04, 1},     // EAN-8
    {0x05, 0},     // Discrete 2 of 5
    {0x06, 1},     // Interleaved 2 of 5
    {0x07, 0},     // Codabar
    {0x08, 1},     // Code 128
    {0x09, 0},     // Code 93
    {0x0A, 0},     // Code 11
    {0x0B, 0},     // MSI
    {0x0C, 0},     // UPC-E1
    {0x0D, 0},     // Trioptic Code 39
    {0x0E, 1},     // GS1-128
    {0x0F, 1},     // PDF417
    {0x10, 0},     // supplementals ignored
    {0x11, 0},     // Code 39 full ASCII
    {0x12, 2},     // Code 39 lengths
    {0x13, 55},
    {0x14, 12},    // Discrete 2 of 5 lengths
    {0x15, 0},
    {0x16, 14},    // Interleaved 2 of 5 lengths
    {0x17, 0},
    {0x18, 5},     // Codabar lengths
    {0x19, 55},
    {0x1A, 4},     // Code 93 lengths
    {0x1B, 55},
    {0x1C, 4},     // Code 11 lengths
    {0x1D, 55},
    {0x1E, 4},     // MSI lengths
    {0x1F, 55},
    {0x22, 1},     // UPC-A preamble: system
    {0x23, 1},     // UPC-E preamble: system
    {0x24, 1},     // UPC-E1 preamble: system
    {0x25, 0},     // UPC-E to UPC-A
    {0x26, 0},     // UPC-E1 to UPC-A
    {0x27, 0},     // EAN-8 zero extend
    {0x28, 1},     // UPC-A check digit
    {0x29, 1},     // UPC-E check digit
    {0x2A, 1},     // UPC-E1 check digit
    {0x2B, 0},     // Code 39 transmit check digit
    {0x2C, 0},     // Interleaved 2 of 5 transmit check digit
    {0x2E, 0},     // MSI transmit check digit
    {0x2F, 0},     // Code 11 transmit check digits
    {0x30, 0},     // Code 39 check digit verification
    {0x31, 0},     // Interleaved 2 of 5 check digit verification: off
    {0x32, 0},     // MSI check digits: one
    {0x33, 1},     // MSI algorithm: MOD10_MOD10
    {0x34, 1},     // Code 11 check digit verification: one
    {0x36, 0},     // Codabar CLSI editing
    {0x37, 0},     // Codabar NOTIS editing
    {0x4D, 1},     // UPC/EAN security level
    {0x4E, 1},     // consecutive read level
    {0x50, 10},    // supplemental redundancy
    {0x52, 0},     // Interleaved 2 of 5 to EAN-13
    {0x53, 0},     // Bookland EAN
    {0x54, 1},     // ISBT 128
    {0x55, 0},     // coupon code
    {0x56, 0},     // Code 39 to Code 32
    {0x59, 0},     // US Postnet
    {0x5A, 0},     // US Planet
    {0x5B, 0},     // UK Postal
    {0x5F, 1},     // US postal check digit
    {0x60, 1},     // UK postal check digit
    {0x68, 0x0D},  // suffix 1: carriage return
    {0x69, 0x00},  // prefix: none
    {0x6A, 0x0A},  // suffix 2: line feed
    {0x88, 30},    // scan time: 3.0 s
    {0x92, 0},
    {0x9C, 6},     // serial rate: 9600 baud
    {0xD1, 0},     // Code 128 lengths: any
    {0xD2, 0},
    {0xDF, 0},
    {0xE3, 0},     // MicroPDF417
    {0xE7, 0},     // Code 32 prefix
    {0xEB, 0},     // data format: the data alone
    {0xF023, 0},   // Australian Postal
    {0xF024, 1},   // Data Matrix
    {0xF025, 1},   // QR Code
    {0xF026, 0},   // Maxicode
    {0xF02A, 1},   // decoding illumination
    {0xF032, 2},   // aiming pattern
    {0xF046, 0},   // Netherlands KIX
    {0xF052, 1},   // GS1 DataBar
    {0xF053, 1},
    {0xF054, 1},
    {0xF055, 0},   // composite CC-C
    {0xF056, 0},   // composite CC-A/B
    {0xF058, 0},   // composite UPC mode: never linked
    {0xF073, 0},   // TLC-39
    {0xF08D, 0},   // GS1 DataBar to UPC/EAN
    {0xF092, 0},   // pick list mode
    {0xF098, 0},
    {0xF13D, 1},   // Micro QR
    {0xF13E, 1},   // Aztec
    {0xF140, 0},
    {0xF141, 0},
    {0xF142, 0},
    {0xF14A, 0},   // inverse 1D: disabled
    {0xF14B, 0},   // QR inverse: normal only
    {0xF14C, 0},   // Data Matrix inverse: normal only
    {0xF14D, 0},   // Aztec inverse: normal only
    {0xF150, 0},   // USPS 4CB
    {0xF169, 0},
    {0xF16A, 0},   // Matrix 2 of 5
    {0xF16B, 14},  // Matrix 2 of 5 lengths
    {0xF16C, 0},
    {0xF16D, 0},   // Matrix 2 of 5 redundancy
    {0xF16E, 1},   // Matrix 2 of 5 check digit
    {0xF16F, 1},   // Matrix 2 of 5 transmit check digit
    {0xF189, 0},
    {0xF19D, 10},  // illumination brightness
};
// clang-format on

}  // namespace

std::uint32_t rateForCode(std::uint8_t code) {
    const auto* found = std::find_if(std::begin(kRateCodes), std::end(kRateCodes),
                                     [code](const RateCode& rate) { return rate.code == code; });
    return found == std::end(kRateCodes) ? 0 : found->baud;
}

std::span<const ParameterValue> EngineParameters::defaults() {
    return kDefaults;
}

std::size_t EngineParameters::slot(std::uint16_t number) {
    const auto high = static_cast<std::uint8_t>(number >> 8);
    const std::size_t low = number & 0xFF;
    switch (high) {
        case 0:
            return low;
        case kPrefixF0:
            return 0x100 + low;
        case kPrefixF1:
            return 0x200 + low;
        default:
            return kNoSlot;
    }
}

bool EngineParameters::exists(std::uint16_t number) {
    return slot(number) != kNoSlot;
}

void EngineParameters::reset() {
    values_.fill(0);
    for (const auto& entry : kDefaults) {
        values_[slot(entry.number)] = entry.value;
    }
}

std::uint8_t EngineParameters::get(std::uint16_t number) const {
    const std::size_t at = slot(number);
    return at == kNoSlot ? 0 : values_[at];
}

bool EngineParameters::set(std::uint16_t number, std::uint8_t value) {
    const std::size_t at = slot(number);
    if (at == kNoSlot) {
        return false;
    }
    values_[at] = value;
    return true;
}

StreamResult EngineParameters::applyStream(std::span<const std::uint8_t> stream) {
    // Checked whole first, so that a stream cut inside an entry leaves every value as it was.
    for (std::size_t at = 0; at < stream.size();) {
        const std::size_t size = entrySize(stream, at);
        if (size == 0) {
            return {};
        }
        at += size;
    }
    StreamResult result{.accepted = true};
    for (std::size_t at = 0; at < stream.size();) {
        const std::size_t size = entrySize(stream, at);
        std::uint16_t number = stream[at];
        if (size == kExtendedEntrySize) {
            number = static_cast<std::uint16_t>(number << 8 | stream[at + 1]);
        }
        set(number, stream[at + size - 1]);
        result.rateSet = result.rateSet || number == kSerialRateParameter;
        at += size;
    }
    return result;
}

}  // namespace sim::hw
