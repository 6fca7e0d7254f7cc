/*
 * Builds a single keyboard input record from the caller's values and hands it to SendInput.
 */
#include "win32/backend/keyboard_service.h"

#include <windows.h>

namespace win32 {

void KeyboardService::keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode,
                                 std::uint32_t flags, std::uintptr_t extraInfo) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = scanCode;
    // Flags are translated one by one, so unknown bits never reach the desktop; without the key-up
    // flag the event is a press.
    input.ki.dwFlags = ((flags & platform::kKeyEventExtendedKey) != 0 ? KEYEVENTF_EXTENDEDKEY : 0) |
                       ((flags & platform::kKeyEventKeyUp) != 0 ? KEYEVENTF_KEYUP : 0);
    input.ki.dwExtraInfo = extraInfo;
    SendInput(1, &input, sizeof input);
}

}  // namespace win32
