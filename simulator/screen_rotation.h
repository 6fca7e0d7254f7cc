#pragma once
// A screen's turns as a person names them, in degrees, beside the display orientations the
// platform gives them, for the page, the saved state and scripts alike.
#include <array>
#include <cstdint>
#include <optional>

#include "platform/windows.h"

namespace simulator {

struct ScreenRotation {
    std::uint32_t degrees;
    std::uint32_t orientation;
};

inline constexpr std::array<ScreenRotation, 4> kScreenRotations = {{
    {0, platform::kDmdo0},
    {90, platform::kDmdo90},
    {180, platform::kDmdo180},
    {270, platform::kDmdo270},
}};

inline std::optional<std::uint32_t> orientationOfDegrees(std::uint64_t degrees) {
    for (const ScreenRotation& rotation : kScreenRotations) {
        if (rotation.degrees == degrees) {
            return rotation.orientation;
        }
    }
    return std::nullopt;
}

inline std::optional<std::uint32_t> degreesOfOrientation(std::uint32_t orientation) {
    for (const ScreenRotation& rotation : kScreenRotations) {
        if (rotation.orientation == orientation) {
            return rotation.degrees;
        }
    }
    return std::nullopt;
}

}  // namespace simulator
