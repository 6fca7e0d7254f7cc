#pragma once
// The handheld's four assignable hardware keys, as its keyboard driver reports them.
//
// Index N is the key the registry bindings name ("ControlPanel\Keybd\PressRelease\N", the
// shell's "Software\Microsoft\Shell\Keys\40cN+1") and the value the button state register holds
// while the key is down. The keys report the application-key codes 0xC1 ... 0xC4, which is why
// the shell names their bindings 40c1 ... 40c4; the scan codes are the ones the key matrix puts
// out for the four keys on the side and front of the case.
#include <array>
#include <cstdint>

namespace sim::hw {

struct HardwareKey {
    std::uint32_t index;
    std::uint8_t scanCode;
    std::uint8_t virtualKey;
    const char* name;  // where the key sits, for people reading a log
};

inline constexpr std::uint32_t kHardwareKeyCount = 4;

inline constexpr std::array<HardwareKey, kHardwareKeyCount> kHardwareKeys = {{
    {0, 0x6B, 0xC1, "left side key"},
    {1, 0x6C, 0xC2, "right side key"},
    {2, 0x6D, 0xC3, "front left key"},
    {3, 0x6E, 0xC4, "front right key"},
}};

}  // namespace sim::hw
