#pragma once
// Style bits the built-in controls read beyond those the programs use (the platform's values).
#include <cstdint>

namespace sim::ui::style {

// Buttons.
inline constexpr std::uint32_t kBsLeftText = 0x0020;  // the box on the right of the text
inline constexpr std::uint32_t kBsHorizontalMask = 0x0300;
inline constexpr std::uint32_t kBsLeft = 0x0100;
inline constexpr std::uint32_t kBsRight = 0x0200;
inline constexpr std::uint32_t kBsCenter = 0x0300;
inline constexpr std::uint32_t kBsVerticalMask = 0x0C00;
inline constexpr std::uint32_t kBsTop = 0x0400;
inline constexpr std::uint32_t kBsBottom = 0x0800;
// Statics.
inline constexpr std::uint32_t kSsRealSizeControl = 0x0040;
inline constexpr std::uint32_t kSsNoPrefix = 0x0080;
// Edits.
inline constexpr std::uint32_t kEsPassword = 0x0020;
// Combo boxes.
inline constexpr std::uint32_t kCbsNoIntegralHeight = 0x0400;

}  // namespace sim::ui::style
