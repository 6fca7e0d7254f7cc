#pragma once
// How a serial line frames each byte: a start bit, 5 to 8 data bits, a parity bit unless there is
// none, and one, one and a half or two stop bits. Both ends of a line must agree on it as they
// must on the rate: a receiver set to another frame samples the wrong bits and makes something
// else of every byte. The handheld's port and the engine use 8 data bits, no parity, one stop
// bit (20 half bits a byte, the 10 bits of the usual reckoning).
#include <cstdint>

namespace sim::hw {

enum class SerialParity : std::uint8_t { None, Odd, Even, Mark, Space };
enum class SerialStopBits : std::uint8_t { One, OneAndHalf, Two };

struct SerialFrame {
    std::uint8_t dataBits = 8;  // 5 ... 8
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One;

    // The bits one byte takes on the wire, in halves (one and a half stop bits need them).
    constexpr std::uint32_t halfBits() const {
        const std::uint32_t stopHalves = stopBits == SerialStopBits::One          ? 2
                                         : stopBits == SerialStopBits::OneAndHalf ? 3
                                                                                  : 4;
        return 2 * (1u + dataBits + (parity == SerialParity::None ? 0u : 1u)) + stopHalves;
    }
    // The data bits a receiver keeps of a byte's value.
    constexpr std::uint8_t dataMask() const {
        return static_cast<std::uint8_t>(0xFFu >> (8 - dataBits));
    }
    friend constexpr bool operator==(const SerialFrame&, const SerialFrame&) = default;
};

inline constexpr SerialFrame kEightNoneOne{};

}  // namespace sim::hw
