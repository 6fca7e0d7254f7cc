/*
 * Turns each byte into a key press and release through keyFor(), in data order; an empty input
 * sends nothing and still returns true.
 */
#include "codewick/scanning/keystroke_output.h"

#include "codewick/scanning/key_table.h"

namespace codewick::scanning {

namespace {

constexpr std::uint32_t kDownFlags = platform::kKeyEventSilent;
constexpr std::uint32_t kUpFlags = platform::kKeyEventKeyUp | platform::kKeyEventSilent;

}  // namespace

bool KeystrokeOutput::TypeData(const std::uint8_t* data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const KeyStroke stroke = keyFor(data[i]);
        if (stroke.shift) {
            press(platform::kVkShift);
        }
        press(stroke.virtualKey);
        release(stroke.virtualKey);
        // Shift goes up only after the key has: 'A' sends Shift down, 0x41 down, 0x41 up, Shift
        // up, so a following 'b' is typed unshifted.
        if (stroke.shift) {
            release(platform::kVkShift);
        }
    }
    return true;
}

void KeystrokeOutput::press(std::uint8_t key) {
    keyboard_.keybdEvent(key, 0, kDownFlags, 0);
}

void KeystrokeOutput::release(std::uint8_t key) {
    keyboard_.keybdEvent(key, 0, kUpFlags, 0);
}

}  // namespace codewick::scanning
