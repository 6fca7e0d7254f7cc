/*
 * Switches the keyboard and the device together, with pwb_ carrying the open device from hold() to
 * release().
 */
#include "lock/device_hold.h"

#include "platform/device_io.h"
#include "platform/files.h"

namespace lock {

void DeviceHold::hold() {
    setKeyboardDisabled(1);
    // Only an existing device is opened; if that fails, pwb_ stays invalid and both hold() and
    // release() skip the device.
    pwb_ = system_.files().createFile(
        platform::kPwbDeviceName, platform::kGenericRead | platform::kGenericWrite,
        platform::kFileShareRead | platform::kFileShareWrite, platform::kOpenExisting, 0);
    if (pwb_.valid()) {
        sendPwb(1);
    }
}

void DeviceHold::release() {
    setKeyboardDisabled(0);
    if (pwb_.valid()) {
        sendPwb(0);
        system_.kernel().closeHandle(pwb_);
        // Clearing the handle keeps a second release() from sending to or closing a handle already
        // closed.
        pwb_ = platform::Handle{};
    }
}

void DeviceHold::setKeyboardDisabled(std::uint32_t disabled) {
    platform::Registry& registry = system_.registry();
    platform::RegKey key;
    // The key is opened, not created, so a system without it is left unchanged.
    if (registry.openKey(platform::kHKeyCurrentUser, kKeyboardKey, &key) !=
        platform::kErrorSuccess) {
        return;
    }
    registry.setValue(key, kKeyboardDisabledValue, platform::kRegDword,
                      reinterpret_cast<const std::uint8_t*>(&disabled), sizeof disabled);
    registry.closeKey(key);
}

void DeviceHold::sendPwb(std::uint32_t value) {
    // The device's answer changes nothing here: the update goes on either way.
    system_.deviceIo().deviceIoControl(pwb_, platform::kIoctlPwbHold, &value, sizeof value, nullptr,
                                       0, nullptr);
}

}  // namespace lock
