#pragma once
// Messages the window manager sends itself between threads and to its own controls. They sit
// in the system's range below kWmUser, where no program message lives, and are never handed
// to a program's procedure.
#include <cstdint>

namespace sim::ui {

// Destroy the window on its own thread (its owner on another thread went).
inline constexpr std::uint32_t kWmSimDestroy = 0x03F0;
// The person chooses item `wParam` of a combo box's list.
inline constexpr std::uint32_t kWmSimChooseItem = 0x03F1;
// The person taps tab `wParam` of a tab control.
inline constexpr std::uint32_t kWmSimChooseTab = 0x03F2;
// The person taps somewhere off a combo box's open list, which closes it.
inline constexpr std::uint32_t kWmSimCloseList = 0x03F3;

inline constexpr bool isSimMessage(std::uint32_t message) {
    return message >= 0x03F0 && message <= 0x03FF;
}

}  // namespace sim::ui
