#pragma once
// A machine's screen: its size in the current orientation, the work area left by the task bar,
// the frame sizes of windows by their styles, and dialog units to pixels.
#include <cstdint>

#include "platform/windows.h"
#include "sim/ui/display_profile.h"

namespace sim::ui {

class Display {
public:
    explicit Display(const DisplayProfile& profile) : profile_(profile) {}

    const DisplayProfile& profile() const { return profile_; }
    std::int32_t width() const;
    std::int32_t height() const;
    // kDmdo0, kDmdo90, kDmdo180 or kDmdo270.
    std::uint32_t orientation() const { return orientation_; }
    // False for an orientation the display cannot take (every one but 0 on a fixed display).
    bool setOrientation(std::uint32_t orientation);
    // The screen less the task bar.
    platform::Rect workArea() const;

    // The frame a window of these styles has around its client area, per side.
    platform::Rect frame(std::uint32_t style, std::uint32_t exStyle) const;

    // Base units for a dialog font of `pointSize` points (0: the 8-point font).
    std::int32_t baseUnitX(std::int32_t pointSize) const;
    std::int32_t baseUnitY(std::int32_t pointSize) const;

private:
    DisplayProfile profile_;
    std::uint32_t orientation_ = platform::kDmdo0;
};

// Rounds a * b / c to the nearest integer, halves away from zero, as dialog unit conversion does.
std::int32_t mulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

}  // namespace sim::ui
