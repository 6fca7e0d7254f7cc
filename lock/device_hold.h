#pragma once
// What the lock screen holds while the update is staged: the keyboard, switched off by its
// "Disabled" setting (HKEY_CURRENT_USER "ControlPanel\Keybd"), and the device "PWB1:", held by
// its I/O control 4. Each part that cannot be reached (no key, no device) is skipped silently,
// at the start and at the end alike.
#include <cstdint>

#include "platform/system.h"

namespace lock {

inline constexpr char16_t kKeyboardKey[] = u"ControlPanel\\Keybd";
inline constexpr char16_t kKeyboardDisabledValue[] = u"Disabled";

class DeviceHold {
public:
    explicit DeviceHold(platform::System& system) : system_(system) {}
    DeviceHold(const DeviceHold&) = delete;
    DeviceHold& operator=(const DeviceHold&) = delete;

    // Disables the keyboard, then opens "PWB1:" and sends it 1.
    void hold();
    // Enables the keyboard, then, when "PWB1:" was opened, sends it 0 and closes it.
    void release();

private:
    void setKeyboardDisabled(std::uint32_t disabled);
    void sendPwb(std::uint32_t value);

    platform::System& system_;
    platform::Handle pwb_;
};

}  // namespace lock
