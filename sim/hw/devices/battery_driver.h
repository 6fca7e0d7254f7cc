#pragma once
// The handheld's battery driver, as far as the update needs it: the version of the battery's
// microcontroller firmware, which the driver publishes as the string value "PICVersion" under
// HKLM "Drivers\Builtin\Battery" ("1.1.6").
#include <optional>
#include <string>
#include <string_view>

#include "sim/registry/registry_store.h"

namespace sim::hw {

class BatteryDriver {
public:
    static constexpr std::u16string_view kKey = u"Drivers\\Builtin\\Battery";
    static constexpr std::u16string_view kValue = u"PICVersion";
    static constexpr std::u16string_view kDefaultPicVersion = u"1.1.6";

    void attach(registry::RegistryStore& registry) { registry_ = &registry; }
    // Publishes the version (the factory does this once).
    void writeVersion();

    // Control face: the version text, or none (the driver publishes no value).
    void setPicVersion(std::optional<std::u16string> version);
    const std::optional<std::u16string>& picVersion() const { return version_; }

private:
    registry::RegistryStore* registry_ = nullptr;
    std::optional<std::u16string> version_{std::u16string(kDefaultPicVersion)};
};

}  // namespace sim::hw
