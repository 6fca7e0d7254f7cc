#pragma once
// How the engine layer sends settings that must also be kept as the user's settings: the link
// initialisation sets the engine's rate and sends its table through the settings layer, which
// keeps the last user's file in step. Implemented by the settings layer.
#include <cstdint>
#include <span>

namespace codewick::engine {

class SettingSender {
public:
    virtual ~SettingSender() = default;
    // One parameter, with no status text and without taking the engine lock.
    virtual std::uint32_t sendSettingQuietly(std::uint16_t parameter, std::uint8_t value) = 0;
    // A ready-made stream, likewise.
    virtual std::uint32_t sendStreamQuietly(std::span<const std::uint8_t> stream) = 0;
};

}  // namespace codewick::engine
