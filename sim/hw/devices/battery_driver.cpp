/*
 * Mirrors the battery version into the registry: a change is stored first and then published, or
 * the value is deleted when there is none; before attach only the stored text changes.
 */
#include "sim/hw/devices/battery_driver.h"

namespace sim::hw {

void BatteryDriver::writeVersion() {
    if (registry_ == nullptr) {
        return;
    }
    const auto root = registry::RegistryRoot::kLocalMachine;
    if (version_) {
        registry_->setString(root, kKey, kValue, *version_);
    } else {
        registry_->deleteValue(root, kKey, kValue);
    }
}

void BatteryDriver::setPicVersion(std::optional<std::u16string> version) {
    version_ = std::move(version);
    writeVersion();
}

}  // namespace sim::hw
