#pragma once
// Where the registry keeps the bindings of the hardware keys: the keyboard driver's
// press-release bindings (HKEY_CURRENT_USER) and the shell's bindings (HKEY_LOCAL_MACHINE),
// and the keyboard's own key with its lock value.
#include <cstdint>
#include <string>
#include <string_view>

namespace sim::hw {

inline constexpr std::u16string_view kKeyboardKeyPath = u"ControlPanel\\Keybd";
inline constexpr std::u16string_view kKeyboardDisabledValue = u"Disabled";
inline constexpr std::u16string_view kPressReleaseRootPath = u"ControlPanel\\Keybd\\PressRelease";
inline constexpr std::u16string_view kShellKeysPath = u"Software\\Microsoft\\Shell\\Keys";

// "ControlPanel\Keybd\PressRelease\N" for key N (0 ... 3).
inline std::u16string pressReleaseBindingPath(std::uint32_t key) {
    return std::u16string(kPressReleaseRootPath) + u'\\' + static_cast<char16_t>(u'0' + key);
}

// "Software\Microsoft\Shell\Keys\40cN+1" for key N: the shell names the keys 40c1 ... 40c4.
inline std::u16string shellBindingPath(std::uint32_t key) {
    return std::u16string(kShellKeysPath) + u"\\40c" + static_cast<char16_t>(u'1' + key);
}

}  // namespace sim::hw
