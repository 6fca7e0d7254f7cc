#pragma once
// How the barcode pod is wired, as Codewick uses it: its lines by their bit in the platform
// library's line words, and its identification register.
#include <cstdint>

namespace codewick::engine {

// Input from the engine: low while the engine is awake.
inline constexpr std::uint32_t kReadyLine = 1u << 12;
// Output to the engine: held high, pulsed or held low to wake it.
inline constexpr std::uint32_t kWakeLine = 1u << 10;

// The pod identification register: read as {address, register, value out}. A pod answers with
// a value whose top three bits are 001.
inline constexpr std::uint8_t kPodI2CAddress = 0x20;
inline constexpr std::uint8_t kPodIdRegister = 0x00;
inline constexpr std::uint32_t kPodI2CLength = 3;
inline constexpr std::uint8_t kPodKindMask = 0xE0;
inline constexpr std::uint8_t kPodKind = 0x20;
inline constexpr std::uint8_t kShieldedPod = 0x20;
inline constexpr std::uint8_t kNonShieldedPod = 0x21;

}  // namespace codewick::engine
