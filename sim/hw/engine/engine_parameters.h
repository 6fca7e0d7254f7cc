#pragma once
// The scan engine's own copy of its parameters: one value byte for every number it can be sent
// (0x00 ... 0xFF, 0xF000 ... 0xF0FF and 0xF100 ... 0xF1FF), starting from its factory values.
// Numbers without a factory value start at 0.
//
// PARAM_SEND carries its parameters as a stream of entries, each a number (one byte, or two
// when the first is 0xF0 or 0xF1) and a one-byte value; the one-byte and two-byte layouts are
// streams of a single entry. A stream is taken whole or not at all.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace sim::hw {

// Parameters whose values the engine itself acts on.
inline constexpr std::uint16_t kScanTimeParameter = 0x88;    // tenths of a second
inline constexpr std::uint16_t kSerialRateParameter = 0x9C;  // a rate code, kRateCodes
inline constexpr std::uint16_t kSuffix1Parameter = 0x68;
inline constexpr std::uint16_t kPrefixParameter = 0x69;
inline constexpr std::uint16_t kSuffix2Parameter = 0x6A;
inline constexpr std::uint16_t kDataFormatParameter = 0xEB;

struct ParameterValue {
    std::uint16_t number;
    std::uint8_t value;
};

// Rate codes of the serial rate parameter and their line rates.
struct RateCode {
    std::uint8_t code;
    std::uint32_t baud;
};
inline constexpr RateCode kRateCodes[] = {{6, 9600}, {11, 115200}};
// The line rate of a code; 0 for a code the engine does not know.
std::uint32_t rateForCode(std::uint8_t code);

struct StreamResult {
    bool accepted = false;
    // The stream held the serial rate parameter.
    bool rateSet = false;
};

class EngineParameters {
public:
    // The factory values.
    static std::span<const ParameterValue> defaults();
    static bool exists(std::uint16_t number);

    EngineParameters() { reset(); }
    // Back to the factory values.
    void reset();
    // 0 for a number the engine does not have.
    std::uint8_t get(std::uint16_t number) const;
    // False, and nothing changes, for a number the engine does not have.
    bool set(std::uint16_t number, std::uint8_t value);
    // The parameter data of a PARAM_SEND packet (after the beep code). A stream that ends
    // inside an entry is refused and changes nothing.
    StreamResult applyStream(std::span<const std::uint8_t> stream);

private:
    static constexpr std::size_t kSlots = 3 * 0x100;
    static std::size_t slot(std::uint16_t number);

    std::array<std::uint8_t, kSlots> values_{};
};

}  // namespace sim::hw
